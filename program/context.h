#pragma once

namespace qv {

struct Tables;
class ScheduleGrid;
class CommandState;
class Prompts;
class StatusPanel;
class Clipboard;
class RandomSource;
class SettingsFile;
class Platform;
class Regional;
class RecentFiles;
struct TotalsCache;
class DataLock;
class WriteSteps;

// Everything a command works with, handed to every routine explicitly.
struct Context {
    Tables& t;
    ScheduleGrid& grid;
    CommandState& commands;
    Prompts& prompts;
    StatusPanel& status;
    Clipboard& clipboard;
    RandomSource& random;
    SettingsFile& settings;
    const Platform& platform;
    const Regional& regional;
    RecentFiles& recent;
    TotalsCache& totals;
    DataLock& lock;
    // Where a test stops the writes of the data files; none in the program.
    WriteSteps* writeSteps = nullptr;
};

}  // namespace qv
