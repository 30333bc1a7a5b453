#pragma once

#include "model/result.h"

#include <QString>

namespace qv {

class FileCommit;
class SettingsFile;

// Optimize Schedule's time limit in seconds: its settings key, its default
// and its bounds.
inline constexpr int kOptimizeSecondsDefault = 5;
inline constexpr int kOptimizeSecondsLeast = 1;
inline constexpr int kOptimizeSecondsMost = 600;
QString OptimizeSecondsKey();

// The time limit the settings file holds: the default when the key is
// missing or holds no number above 0, and at most kOptimizeSecondsMost.
int OptimizeSeconds(const SettingsFile& settings);

// Stores seconds, brought within the bounds, under the key; an error naming
// the settings file when it could not be written.
Status WriteOptimizeSeconds(SettingsFile& settings, int seconds);
// The same as part of commit.
Status WriteOptimizeSeconds(SettingsFile& settings, int seconds, FileCommit& commit);

}  // namespace qv
