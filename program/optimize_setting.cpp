/*
 * Keeps one number of seconds in the settings file and applies its bounds both when reading and
 * when writing, so a value edited by hand is limited too.
 */
#include "program/optimize_setting.h"

#include "program/settings_file.h"

#include <algorithm>

namespace qv {

QString OptimizeSecondsKey() {
    return QStringLiteral("OptimizeSeconds");
}

int OptimizeSeconds(const SettingsFile& settings) {
    const int seconds = settings.ReadINIInt(OptimizeSecondsKey(), kOptimizeSecondsDefault);
    // Zero or less gives the default 5 here, while writing 0 stores 1; 900 becomes 600 either way.
    if (seconds <= 0)
        return kOptimizeSecondsDefault;
    return std::min(seconds, kOptimizeSecondsMost);
}

Status WriteOptimizeSeconds(SettingsFile& settings, int seconds, FileCommit& commit) {
    const int stored = std::clamp(seconds, kOptimizeSecondsLeast, kOptimizeSecondsMost);
    const SettingsChange change{OptimizeSecondsKey(), QString::number(stored)};
    return settings.writeAll(std::span(&change, 1), commit);
}

Status WriteOptimizeSeconds(SettingsFile& settings, int seconds) {
    const int stored = std::clamp(seconds, kOptimizeSecondsLeast, kOptimizeSecondsMost);
    // A result of 0 means the write failed.
    if (settings.WriteINIInt(OptimizeSecondsKey(), stored) != 0)
        return {};
    return SettingsWriteError(settings);
}

}  // namespace qv
