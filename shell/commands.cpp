#include "shell/commands.h"

#include "model/number_text.h"
#include "model/tables.h"
#include "program/command_state.h"
#include "program/context.h"
#include "program/platform.h"
#include "program/prompts.h"
#include "program/recent_files.h"
#include "program/settings_file.h"
#include "program/status_panel.h"
#include "schedule/file_commands.h"
#include "schedule/week_build.h"
#include "schedule/week_optimize.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace qv {

namespace {

const QString kNoRecentFile = QStringLiteral("none");

// The settings key of recent-file entry i: the number form puts a blank
// before it (" 0"); the settings file trims it away when writing.
QString RecentKey(int i) {
    return NumberForm(i);
}

// Where a calculator program name is found: a name with a folder must be
// an executable file itself; a bare name is looked up on PATH.
QString FindProgram(const QString& program) {
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

}  // namespace

bool ExitProgram(Context& ctx) {
    if (!CloseRequest(ctx))
        return false;
    SaveRecentFiles(ctx);
    return true;
}

bool NewScheduleCommand(Context& ctx, bool fromToolbar) {
    if (!ctx.t.Dirty)
        return true;
    const int answer = ctx.prompts.messageBox(kSaveQuestion, Msg::YesNoCancel | Msg::Question);
    if (answer == Msg::IdNo)
        return true;
    if (answer != Msg::IdYes)
        return false;
    const bool saved = SaveSchedule(ctx) && !ctx.t.Dirty;
    // The menu item goes on to the new week whatever became of the save;
    // the toolbar button only after a completed one.
    return fromToolbar ? saved : true;
}

void AutoScheduleCommand(Context& ctx) {
    const BusyPointer busy(ctx.status);
    if (AutoSchedule(ctx))
        ShowShortage(ctx);
    // Also when the clearing question was declined.
    MarkWeekChanged(ctx.t);
}

void OptimizeScheduleCommand(Context& ctx) {
    if (OptimizeSchedule(ctx) == OptimizeEnd::Done)
        MarkWeekChanged(ctx.t);
}

void OpenRecentFile(Context& ctx, int entry) {
    if (entry < 0 || entry >= RecentFiles::kEntries)
        return;
    const QString path = ctx.recent.caption(entry);
    if (path.isEmpty())
        return;
    ctx.recent.AddRecentFile(path);
    // An entry whose file is gone can only fail; offer to drop it instead.
    const QString disk = ScheduleDiskPath(ctx, path);
    if (disk.isEmpty() || !QFileInfo::exists(disk)) {
        const int answer =
            ctx.prompts.messageBox(OpenFailure(disk, QDir::toNativeSeparators(path)) +
                                       QStringLiteral("\rRemove it from the list of recent files?"),
                                   Msg::YesNo | Msg::Question);
        if (answer == Msg::IdYes)
            ctx.recent.RemoveRecentFile(path);
        return;
    }
    (void)OpenScheduleAside(ctx, path);  // a Cancel leaves the week as it was
}

void RunCalculator(Context& ctx) {
    // A program, never a command line: nothing here goes through a shell.
    QStringList candidates;
    if (const QString own = ctx.platform.environment().value(QStringLiteral("QUORVANT_CALCULATOR"));
        !own.isEmpty())
        candidates << own;
    candidates << QStringLiteral("gnome-calculator") << QStringLiteral("kcalc")
               << QStringLiteral("galculator") << QStringLiteral("mate-calc")
               << QStringLiteral("qalculate-gtk") << QStringLiteral("xcalc");
    for (const QString& name : candidates) {
        const QString program = FindProgram(name);
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    // The names tell the user what to install, or what QUORVANT_CALCULATOR
    // was set to.
    ctx.prompts.messageBox(QStringLiteral("No calculator program was found (looked for %1).")
                               .arg(candidates.join(QStringLiteral(", "))),
                           Msg::OkOnly | Msg::Stop, QStringLiteral("Quorvant"));
}

void LoadRecentFiles(Context& ctx) {
    for (int i = 0; i < RecentFiles::kEntries; ++i) {
        const QString v = ctx.settings.ReadINIString(RecentKey(i), kNoRecentFile);
        if (v != kNoRecentFile)
            ctx.recent.setCaption(i, v);
    }
}

void SaveRecentFiles(Context& ctx) {
    for (int i = 0; i < RecentFiles::kEntries; ++i) {
        if (!ctx.recent.caption(i).isEmpty())
            ctx.settings.WriteINIString(RecentKey(i), ctx.recent.caption(i));
        // An entry emptied by a removal must not come back from the key's
        // old value at the next start.
        else if (ctx.settings.ReadINIString(RecentKey(i), kNoRecentFile) != kNoRecentFile)
            ctx.settings.WriteINIString(RecentKey(i), kNoRecentFile);
    }
}

}  // namespace qv
