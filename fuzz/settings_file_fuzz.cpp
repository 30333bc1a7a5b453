// Any bytes as a settings file: keys are looked up the way both programs do,
// then one key is written and removed again. A value written reads back (cut
// to 254 characters), and writing or removing one key changes no other.
#include "model/stored_text.h"
#include "program/platform.h"
#include "program/settings_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString Cut(const QString& text) {
    if (text.size() <= 254)
        return text;
    return text.left(text[253].isHighSurrogate() ? 253 : 254);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static const qv::Platform platform = [] {
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("QUORVANT_WINDIR"), dir.path());
        return qv::Platform(env);
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(dir.filePath(QStringLiteral("QUORVANT.INI")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes);
    }

    qv::SettingsFile s(platform);
    s.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
    const QString none = QStringLiteral("\x01none");
    const std::array<QString, 4> others = {QStringLiteral("Directory"), QStringLiteral(" 0"),
                                           QStringLiteral("ShiftReq 1"), QStringLiteral("Dept 2")};
    std::array<QString, 4> before;
    for (size_t i = 0; i < others.size(); ++i) {
        before[i] = s.ReadINIString(others[i], none);
        (void)s.ReadINIInt(others[i], 7);
    }
    int number = 0;
    QString text;
    s.ReadINIValue(QStringLiteral("other"), QStringLiteral("x"), 1, none, QStringLiteral("quorvant.ini"), 1,
                   number, text);

    // The value is taken from the input too, so that it meets the file's own
    // quotes, blanks and characters.
    const QString value =
        qv::DecodeStoredText(QByteArrayView(bytes).first(qMin<qsizetype>(bytes.size(), 300)));
    const QString key = QStringLiteral("Dept 1");
    const int wrote = s.WriteINIString(key, value);
    const bool writable = !value.contains(u'\r') && !value.contains(u'\n');
    if ((wrote != 0) != writable)
        std::abort();
    if (writable && s.ReadINIString(key, none) != Cut(value))
        std::abort();
    if (s.DeleteINIKey(key) == 0 || s.ReadINIString(key, none) != none)
        std::abort();
    for (size_t i = 0; i < others.size(); ++i) {
        if (s.ReadINIString(others[i], none) != before[i])
            std::abort();
    }
    return 0;
}
