// Any bytes as the journal of a data folder that anyone may write into:
// start-up's repair follows it only for the program's own files, never
// touches a file outside them and never deletes one outside the folder.
#include "model/file_commit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(bytes);
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static const bool made =
        QDir(dir.path()).mkpath(QStringLiteral("data")) && QDir(dir.path()).mkpath(QStringLiteral("win"));
    if (!made)
        std::abort();
    const QString folder = dir.filePath(QStringLiteral("data"));
    const QString cfg = dir.filePath(QStringLiteral("data/quorvant.cfg"));
    const QString dat = dir.filePath(QStringLiteral("data/quorvant.dat"));
    const QString ini = dir.filePath(QStringLiteral("win/QUORVANT.INI"));
    const QString other = dir.filePath(QStringLiteral("data/week.sch"));
    const QString outside = dir.filePath(QStringLiteral("victim"));
    for (const QString& f : {cfg, dat, ini, other, outside})
        Put(f, "old");
    // Temporary files a journal may name.
    for (const char* name : {"data/quorvant.cfg.Ab12Cd", "data/$$$$.$$$", "win/QUORVANT.INI.Zx9yQw",
                             "data/week.sch.Ab12Cd", "victim.Ab12Cd"})
        Put(dir.filePath(QLatin1String(name)), "new");
    Put(dir.filePath(QStringLiteral("data/quorvant.jnl")),
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    const qv::WriteRecovery done =
        qv::RecoverWrites(folder, {{cfg, {}}, {dat, QStringLiteral("$$$$.$$$")}, {ini, {}}});
    (void)done.message();
    if (Bytes(other) != "old" || Bytes(outside) != "old" || !QFile::exists(ini))
        std::abort();
    for (const QString& f : {cfg, dat, ini}) {
        const QByteArray now = Bytes(f);
        if (now != "old" && now != "new" && !(f == dat && now == "(missing)"))
            std::abort();
    }
    QFile::remove(dir.filePath(QStringLiteral("data/quorvant.jnl")));
    return 0;
}
