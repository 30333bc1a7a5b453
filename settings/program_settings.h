#pragma once

#include "model/result.h"
#include "model/tagged_value.h"
#include "program/optimize_setting.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace qv {

class SettingsFile;
struct Tables;
class WriteSteps;

// What the Program Settings dialog does, without its widgets: password
// protection, the start and end times of the three shifts of each day and
// Optimize Schedule's time limit.
//
// The dialog edits a copy of the shift-times table: the shared table (which
// the schedule uses to count shifts) takes the edited times only when OK has
// stored them, so Cancel leaves program and file agreeing. The time limit
// lives only in the settings file, which Optimize Schedule reads each time.
class ProgramSettings {
public:
    // Entries of each Start and End list: "(none)", the 48 slot labels,
    // "12:00a" again for the end of the day. The position is the stored value.
    static constexpr int kListEntries = 50;
    // Positions of the six lists, Start of shift s at 2 * s and End at
    // 2 * s + 1; -1 is no entry (a stored value outside the lists).
    using Lists = std::array<int, 6>;

    ProgramSettings(Tables& t, SettingsFile& settings, WriteSteps* steps = nullptr);

    static std::array<QString, kListEntries> ListTexts();

    // The dialog's load: LoadPasswordSetting, then records 20 .. 82 into the
    // copy, the current day 0 and the time limit. An error when the file
    // cannot be read at all: then there is nothing to edit and the dialog
    // does not open.
    Status load();
    // Record 99 into SpareSetting and record 100 into the protection flag.
    // A flag that cannot be read shows as on, as start-up takes it.
    Status LoadPasswordSetting();
    // The first record load found damaged (it reads as 0, or for record 99
    // is left as it is); the dialog still opens.
    const std::optional<Error>& damaged() const { return damaged_; }

    bool protect() const { return protect_; }
    void setProtect(bool on) { protect_ = on; }
    int currentDay() const { return day_; }
    const std::array<std::int16_t, 63>& times() const { return times_; }
    // Optimize Schedule's time limit in seconds, as OptimizeSeconds reads it.
    int optimizeSeconds() const { return seconds_; }
    void setOptimizeSeconds(int seconds) {
        seconds_ = std::clamp(seconds, kOptimizeSecondsLeast, kOptimizeSecondsMost);
    }

    // Makes the day's three shifts current; the list positions to show.
    Lists LoadDayShiftTimes(int day);
    // The shown positions become the current shifts' start and end, and the
    // current start, end and third value go into the day's entries. A list
    // without an entry keeps the value it had.
    void StoreDayShiftTimes(int day, const Lists& shown);
    // Choosing another day: stores the current one, loads that one.
    Lists chooseDay(int day, const Lists& shown);

    // The time limit into the settings file when it differs from what the
    // file gives, and records 20 .. 82, 99 as read (left alone when it did
    // not read) and 100 in one opening, as one change of both files: a
    // failed save changes neither. Then the shared table takes the copy.
    Status SaveProgramSettings();
    // OK: StoreDayShiftTimes of the current day, then SaveProgramSettings.
    Status accept(const Lists& shown);

private:
    Tables& t_;
    SettingsFile& settingsFile_;
    WriteSteps* steps_;
    std::array<std::int16_t, 63> times_{};
    std::array<std::int16_t, 3> start_{};
    std::array<std::int16_t, 3> end_{};
    std::array<std::int16_t, 3> spare_{};
    bool spareRead_ = false;
    std::optional<Error> damaged_;
    bool protect_ = false;
    int day_ = 0;
    int seconds_ = kOptimizeSecondsDefault;
};

}  // namespace qv
