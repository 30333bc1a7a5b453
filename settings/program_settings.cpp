/*
 * Carries the settings from the configuration and settings files into an editable copy and back.
 * load fills times_; LoadDayShiftTimes and StoreDayShiftTimes move one day's shifts between times_
 * and the working arrays start_, end_ and spare_. SaveProgramSettings writes from times_, so edits
 * still in the lists have to be stored first, as accept does.
 */
#include "settings/program_settings.h"

#include "model/config_file.h"
#include "model/format.h"
#include "model/tables.h"
#include "program/data_commit.h"
#include "program/settings_file.h"

#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace qv {

namespace {

// 7 days with 3 shifts each and 3 values per shift: start, end and a third value that is carried
// along unedited.
constexpr size_t kEntries = 63;

// Day 2, shift 1 gives 2 * 9 + 1 * 3 = 21: the start is at 21, the end at 22 and the third value
// at 23.
size_t Entry(int day, size_t shift) {
    return static_cast<size_t>(day) * 9 + shift * 3;
}

// 0 to 49 are list positions and come back unchanged; -1 or 50 gives -1.
int Position(int value) {
    return value >= 0 && value < ProgramSettings::kListEntries ? value : -1;
}

}  // namespace

ProgramSettings::ProgramSettings(Tables& t, SettingsFile& settings, WriteSteps* steps)
    : t_(t), settingsFile_(settings), steps_(steps), times_(t.ShiftTimes) {}

std::array<QString, ProgramSettings::kListEntries> ProgramSettings::ListTexts() {
    std::array<QString, kListEntries> texts;
    for (int v = 0; v < kListEntries; ++v)
        texts[static_cast<size_t>(v)] = ShiftTimeValueText(v);
    return texts;
}

Status ProgramSettings::LoadPasswordSetting() {
    const ConfigFile cfg(t_.CfgFile);
    const int spare = CfgRec::SpareSetting;
    const int flag = CfgRec::Protection;
    // Two separate reads, because damage is reported per read: a damaged spare record must not
    // make the flag count as unreadable.
    Result<ConfigFile::Values> spareRead = cfg.readEach(std::span<const int>(&spare, 1));
    Result<ConfigFile::Values> flagRead = cfg.readEach(std::span<const int>(&flag, 1));
    spareRead_ = spareRead && !spareRead->undecodable;
    if (spareRead_)
        t_.SpareSetting = spareRead->values.front();
    // Set before the errors are returned, so protection is on even when this method fails. Any
    // value other than 0 means on.
    protect_ = !flagRead || flagRead->undecodable || flagRead->values.front().toInt16() != 0;
    if (!spareRead)
        return spareRead.error();
    if (!flagRead)
        return flagRead.error();
    // Keeps the first damage found: the spare record comes before the flag, and load adds the
    // shift times only if both were sound.
    for (const auto* read : {&*spareRead, &*flagRead})
        if (read->undecodable && !damaged_)
            damaged_ = read->undecodable;
    return {};
}

Status ProgramSettings::load() {
    // Cleared first, since the later steps only fill it when it is empty and would keep a finding
    // from an earlier load.
    damaged_.reset();
    if (Status password = LoadPasswordSetting(); !password)
        return password;
    std::array<int, kEntries> records{};
    std::iota(records.begin(), records.end(), CfgRec::ShiftTimes);
    Result<ConfigFile::Values> read = ConfigFile(t_.CfgFile).readEach(records);
    if (!read)
        return read.error();
    for (size_t e = 0; e < kEntries; ++e)
        times_[e] = read->values[e].toInt16();
    if (read->undecodable && !damaged_)
        damaged_ = read->undecodable;
    day_ = 0;
    LoadDayShiftTimes(0);
    seconds_ = OptimizeSeconds(settingsFile_);
    return {};
}

ProgramSettings::Lists ProgramSettings::LoadDayShiftTimes(int day) {
    // A day outside 0 to 6 returns six zeros and leaves the current day and its shifts alone.
    Lists shown{};
    if (day < 0 || day > 6)
        return shown;
    day_ = day;
    for (size_t s = 0; s < 3; ++s) {
        const size_t i = Entry(day, s);
        start_[s] = times_[i];
        end_[s] = times_[i + 1];
        spare_[s] = times_[i + 2];
        // The working arrays keep the raw value even when the list cannot show it. A stored 60
        // shows as -1, StoreDayShiftTimes then skips that list, and 60 goes back unchanged.
        shown[2 * s] = Position(start_[s]);
        shown[2 * s + 1] = Position(end_[s]);
    }
    return shown;
}

void ProgramSettings::StoreDayShiftTimes(int day, const Lists& shown) {
    if (day < 0 || day > 6)
        return;
    // Skipped lists and third values are filled from the working arrays, which belong to the day
    // loaded last. Passing another day would copy those values into it.
    for (size_t s = 0; s < 3; ++s) {
        if (Position(shown[2 * s]) >= 0)
            start_[s] = static_cast<std::int16_t>(shown[2 * s]);
        if (Position(shown[2 * s + 1]) >= 0)
            end_[s] = static_cast<std::int16_t>(shown[2 * s + 1]);
        const size_t i = Entry(day, s);
        times_[i] = start_[s];
        times_[i + 1] = end_[s];
        times_[i + 2] = spare_[s];
    }
}

ProgramSettings::Lists ProgramSettings::chooseDay(int day, const Lists& shown) {
    // Storing has to come first: loading overwrites the working arrays and day_.
    StoreDayShiftTimes(day_, shown);
    return LoadDayShiftTimes(day);
}

Status ProgramSettings::SaveProgramSettings() {
    // The settings file and the configuration file change together. A limit
    // the file already gives (a missing key gives the default) is not
    // written again.
    FileCommit commit = DataCommit(t_, steps_);
    if (seconds_ != OptimizeSeconds(settingsFile_)) {
        if (Status staged = WriteOptimizeSeconds(settingsFile_, seconds_, commit); !staged)
            return staged;
    }

    std::vector<std::pair<int, TaggedValue>> values;
    values.reserve(kEntries + 2);
    for (size_t e = 0; e < kEntries; ++e)
        values.emplace_back(CfgRec::ShiftTimes + static_cast<int>(e), TaggedValue::FromInt16(times_[e]));
    // Record 99 goes back exactly as read; one that did not read keeps its
    // bytes rather than being overwritten with nothing.
    if (spareRead_)
        values.emplace_back(CfgRec::SpareSetting, t_.SpareSetting);
    // On is written as -1, which the load takes as on like any other nonzero value.
    values.emplace_back(CfgRec::Protection, TaggedValue::FromInt16(protect_ ? -1 : 0));
    if (Status staged = ConfigFile(t_.CfgFile).write(values, commit); !staged)
        return staged;
    if (Status written = commit.commit(); !written)
        return written;
    // Reached only after the commit succeeded; the earlier returns leave the shared table
    // untouched.
    t_.ShiftTimes = times_;
    return {};
}

Status ProgramSettings::accept(const Lists& shown) {
    StoreDayShiftTimes(day_, shown);
    return SaveProgramSettings();
}

}  // namespace qv
