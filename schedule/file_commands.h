#pragma once

#include <QString>

namespace qv {

struct Context;

// The file filter and default extension of the schedule dialogs.
inline const QString kScheduleFilter = QStringLiteral("Schedules (*.sch)|*.SCH|All Files (*.*)|*.*");
// New names get ".sch" in lower case, as files are named on this system.
inline const QString kScheduleExt = QStringLiteral("sch");
// What every command that would drop unsaved changes asks first.
inline const QString kSaveQuestion = QStringLiteral("Save changes to file?");

// The file a stored schedule name stands for: a drive-letter name from an
// old settings file through the drive table, a native path as it is.
QString ScheduleDiskPath(const Context& ctx, const QString& name);

// Why the schedule file at a native path cannot be opened at all (missing,
// a folder, no permission), in words with its name; empty when it can.
QString OpenFailure(const QString& path, const QString& name);

// Opens a week from a file; name is a full path, or "none" to ask.
void OpenSchedule(Context& ctx, const QString& name);
// The same, the file read on a worker thread while the screen follows and a
// Cancel is offered, so that a large week never holds up the window. False
// when the user cancelled the read; the open week is then as it was.
bool OpenScheduleAside(Context& ctx, const QString& name);
// Saves the open week, asking for a name when it has none. Returns true
// when the week was written (Dirty is then false).
bool SaveSchedule(Context& ctx);
bool SaveScheduleAs(Context& ctx);

// Closing the main or the schedule window: asks about unsaved changes; true
// when the week may be dropped (nothing to save, No, or a completed save).
bool CloseRequest(Context& ctx);

}  // namespace qv
