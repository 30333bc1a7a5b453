#pragma once

#include "model/result.h"

namespace qv {

struct Context;

// File > Exit. Asks about unsaved changes; returns true when the program is
// to end, after writing the recent-file list to the settings file.
bool ExitProgram(Context& ctx);

// New Schedule, from the menu (fromToolbar false) or toolbar button 0:
// asks about unsaved changes and returns true when the Schedule Information
// dialog is to be shown.
bool NewScheduleCommand(Context& ctx, bool fromToolbar);

// Auto Schedule (menu and button 8): busy pointer, AutoSchedule, and the
// week marked changed whatever the answer.
void AutoScheduleCommand(Context& ctx);
// Optimize Schedule: OptimizeSchedule, and the week marked changed once it
// was filled (not when the question was declined or the work cancelled).
void OptimizeScheduleCommand(Context& ctx);

// A recent-file item: puts it at the top of the list, then opens it.
void OpenRecentFile(Context& ctx, int entry);

// Starts the system calculator without waiting for it; shows the message
// when there is none. The program is the first of QUORVANT_CALCULATOR and a
// short list of calculators that is found on PATH.
void RunCalculator(Context& ctx);

// The recent-file list from the settings file (keys " 0" .. " 3").
void LoadRecentFiles(Context& ctx);
// Writes the non-empty entries to the settings file.
void SaveRecentFiles(Context& ctx);

}  // namespace qv
