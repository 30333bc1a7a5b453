// Any bytes as a configuration file, through the program settings and the
// password check: loading, visiting every day and saving keep the shift
// times, and no stored password form crashes the check or makes it hang.
#include "model/config_file.h"
#include "model/tables.h"
#include "program/platform.h"
#include "program/settings_file.h"
#include "settings/password.h"
#include "settings/program_settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Created on the first call and shared by later ones, so each run reuses the same path and
    // overwrites the file of the run before.
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("quorvant.cfg"));
    static const qv::Platform platform = [] {
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("QUORVANT_WINDIR"), dir.path());
        return qv::Platform(env);
    }();
    {
        // Truncate drops the tail of a longer earlier input, and the end of this block closes the
        // file, flushing its bytes before the checks below use the path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    qv::Tables t;
    t.CfgFile = path;

    (void)qv::PasswordIsSet(t);
    for (const QString& typed : {QString(), QStringLiteral("Pear")})
        (void)qv::CheckPassword(t, typed);

    qv::SettingsFile ini(platform);
    ini.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
    qv::ProgramSettings settings(t, ini);
    if (!settings.load().ok())
        return 0;
    const auto before = settings.times();
    // Each chooseDay call gets the lists the previous one returned, and accept takes those left
    // after day 6. Nothing is edited on the way, so times() must still equal before.
    qv::ProgramSettings::Lists shown = settings.LoadDayShiftTimes(0);
    for (int d = 1; d < 7; ++d)
        shown = settings.chooseDay(d, shown);
    if (settings.times() != before)
        std::abort();
    if (!settings.accept(shown).ok())
        return 0;
    if (t.ShiftTimes != before)
        std::abort();
    // The record numbers run on from ShiftTimes, so (*stored)[e] lines up with before[e]. Reading
    // through a new ConfigFile compares the saved file, not just the values in memory.
    std::array<int, 63> records{};
    std::iota(records.begin(), records.end(), qv::CfgRec::ShiftTimes);
    const auto stored = qv::ConfigFile(path).read(records);
    if (!stored)
        std::abort();
    for (size_t e = 0; e < records.size(); ++e)
        if ((*stored)[e].toInt16() != before[e])
            std::abort();
    return 0;
}
