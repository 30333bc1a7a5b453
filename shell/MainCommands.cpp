/*
 * Carries out the commands of the menus, the toolbar and the schedule window by opening dialogs,
 * printing, or changing the week. A command enters through run(), which checks that it is enabled,
 * dispatches it and then brings the undo history in line with the week. Recent files and weeks
 * named by path come in beside run() and so sync the history themselves. The printer, the graph
 * window and the help viewer are made at first use and shared by later commands.
 */
#include "shell/MainCommands.h"

#include "graphs/TestGrap.h"
#include "model/tables.h"
#include "people/Depart.h"
#include "people/EditEmp.h"
#include "people/EmpDef.h"
#include "people/ImportEmp.h"
#include "people/TempList.h"
#include "people/TimeOff.h"
#include "program/HelpViewer.h"
#include "program/context.h"
#include "program/platform.h"
#include "program/prompts.h"
#include "reports/ExpPay.h"
#include "reports/Payroll.h"
#include "reports/PrnList.h"
#include "reports/QtPrinter.h"
#include "reports/employee_schedules.h"
#include "reports/printouts.h"
#include "reports/week_export.h"
#include "reports/week_publish.h"
#include "schedule/ApplyTmpl.h"
#include "schedule/ExpSales.h"
#include "schedule/MainSchd.h"
#include "schedule/SchdInfo.h"
#include "schedule/WeekUndo.h"
#include "schedule/file_commands.h"
#include "schedule/grid_build.h"
#include "schedule/next_week.h"
#include "schedule/sales.h"
#include "settings/ProgSet.h"
#include "shell/AboutBox.h"
#include "shell/MDIMain.h"
#include "shell/commands.h"

#include <QWidget>

namespace qv {

// The window is also this object's QObject parent, so Qt deletes the two together; ctx is held by
// reference and must outlive both.
MainCommands::MainCommands(Context& ctx, QWidget* window)
    : QObject(window), ctx_(ctx), window_(window), undo_(new WeekUndo(ctx, this)) {}

// fromToolbar matters to New alone; the main window passes true just for its first toolbar button.
void MainCommands::run(Command command, bool fromToolbar) {
    // A disabled command never runs, whichever way it was reached.
    if (!ctx_.commands.enabled(command))
        return;
    perform(command, fromToolbar);
    // Whatever the command did to the week: another week has a history of
    // its own, a saved one its saved point.
    undo_->sync();
}

// Checks nothing itself, so it relies on run() for the enabled test. The dialogs made here are run
// with exec(), which returns once they are closed, so the sync that follows in run() sees what
// they changed.
void MainCommands::perform(Command command, bool fromToolbar) {
    switch (command) {
        case Command::New:
            newSchedule(fromToolbar);
            break;
        case Command::Open:
            // Read beside the window, as the week named at start is: a large
            // week never holds the screen up, and Cancel stays in reach.
            OpenScheduleAside(ctx_, QStringLiteral("none"));
            break;
        case Command::Save:
            SaveSchedule(ctx_);
            break;
        case Command::SaveAs:
            SaveScheduleAs(ctx_);
            break;
        case Command::Exit:
            // A false result leaves the program running. After a true one, the main window closes
            // with its ending flag already set, so its close handler does not ask a second time.
            if (ExitProgram(ctx_))
                emit quitRequested();
            break;
        case Command::Print:
            PrintSchedule(ctx_, *printer());
            break;
        case Command::WeekStat:
            PrintWeeklyReport(ctx_, *printer());
            break;
        case Command::EmpSchedules:
            PrintEmployeeSchedules(ctx_, *printer());
            break;
        case Command::EmpList: {
            PrnList list(ctx_, *printer(), window_);
            list.exec();
            break;
        }
        // Acts on the same printer object that the printouts and the graph window are given, not
        // on a copy of its own.
        case Command::PrintSetup:
            PrintSetup(*printer());
            break;
        // An edit that can be undone is handed over as a function under the name of the change, so
        // that the undo object has hold of the week before the edit runs. Copy leaves the week
        // alone and is called directly.
        case Command::Cut:
            undo_->record(QStringLiteral("Cut"), [this] { CutShift(ctx_); });
            break;
        case Command::Copy:
            CopyShift(ctx_);
            break;
        case Command::Paste:
            undo_->record(QStringLiteral("Paste"), [this] { PasteShift(ctx_); });
            break;
        case Command::Delete:
            undo_->record(QStringLiteral("Delete"), [this] { DeleteShift(ctx_); });
            break;
        case Command::EditEmp: {
            EditEmp dialog(ctx_, window_);
            dialog.exec();
            break;
        }
        case Command::TempAvail: {
            TempList dialog(ctx_, window_);
            dialog.exec();
            break;
        }
        // The department dialog opens the payroll through this callback, passing the widget that
        // is to be the payroll's parent, so the payroll belongs to that widget and not to the main
        // window.
        case Command::Dept: {
            Depart dialog(ctx_, window_, [this](QWidget* parent) {
                Payroll payroll(ctx_, parent);
                payroll.exec();
            });
            dialog.exec();
            // The sales are reloaded however the dialog was closed. Before the first week is built
            // there is no schedule window, and findChild() gives null.
            if (MainSchd* schedule = window_->findChild<MainSchd*>())
                schedule->reloadSales();
            break;
        }
        case Command::EmpDefaults: {
            EmpDef dialog(ctx_, window_);
            dialog.exec();
            break;
        }
        case Command::AutoSched:
            undo_->record(QStringLiteral("Auto Schedule"), [this] { AutoScheduleCommand(ctx_); });
            break;
        case Command::TimeOff:
            ShowTimeOff(ctx_, std::nullopt, window_);
            break;
        case Command::SaveTemplate:
            SaveAsTemplate(ctx_, window_);
            break;
        case Command::ApplyTemplate: {
            ApplyTmpl dialog(ctx_, window_);
            dialog.exec();
            break;
        }
        case Command::ExpSales:
            // A dialog that is not ready is never shown, and the sales are reloaded only after it
            // was accepted. The dialog lives until the end of the whole if statement, so it still
            // exists during the reload.
            if (ExpSales dialog(ctx_, window_); dialog.ready() && dialog.exec() == QDialog::Accepted)
                if (MainSchd* schedule = window_->findChild<MainSchd*>())
                    schedule->reloadSales();
            break;
        case Command::NextWeek:
            // The message needs the details of a finished copy; an empty result shows nothing
            // here.
            if (const auto copy = CopyToNextWeek(ctx_))
                ctx_.prompts.messageBox(NextWeekMessage(*copy), Msg::OkOnly | Msg::Information);
            break;
        case Command::ExportCsv:
            ExportWeekCsv(ctx_);
            break;
        case Command::ExportIcs:
            ExportWeekCalendars(ctx_);
            break;
        case Command::PublishWeek:
            PublishWeekCommand(ctx_);
            break;
        case Command::ExportPayroll: {
            ExpPay dialog(ctx_, window_);
            dialog.exec();
            break;
        }
        case Command::ImportEmp:
            ImportEmp::Run(ctx_, window_);
            break;
        case Command::OptimizeSched:
            undo_->record(QStringLiteral("Optimize Schedule"), [this] { OptimizeScheduleCommand(ctx_); });
            break;
        case Command::Calc:
            RunCalculator(ctx_);
            break;
        case Command::ProgSettings:
            ShowProgramSettings(ctx_, window_);
            break;
        case Command::Contents:
            help()->showContents(helpPath());
            break;
        case Command::HelpSearch:
            help()->showSearch(helpPath());
            break;
        case Command::FindEmp:
            // The window is held as a plain QWidget, so the cast comes first; without a schedule
            // window the command does nothing.
            if (auto* main = qobject_cast<MDIMain*>(window_); main && main->scheduleWindow())
                main->scheduleWindow()->findEmployee();
            break;
        case Command::DeptBudgets:
            showGraph(GraphKind::DeptBudgets);
            break;
        case Command::DeptGraph:
            showGraph(GraphKind::DeptEmployees);
            break;
        case Command::EmpHours:
            showGraph(GraphKind::EmpHours);
            break;
        case Command::EmpPay:
            showGraph(GraphKind::EmpPay);
            break;
        case Command::ShiftCoverage:
            showGraph(GraphKind::ShiftCoverage);
            break;
        case Command::ShiftReqGraph:
            showGraph(GraphKind::ShiftRequirements);
            break;
        case Command::ShiftReqCov:
            showGraph(GraphKind::ShiftReqVsCoverage);
            break;
        case Command::LabourGraph:
            showGraph(kLabourGraph);
            break;
        case Command::About: {
            AboutBox about(window_);
            about.exec();
            break;
        }
        // A new Command value without a case ends up here silently, because a default label keeps
        // the compiler from warning about unhandled values.
        default:
            // The graphs come with their own windows.
            break;
    }
}

QtPrinter* MainCommands::printer() {
    // Made at the first printout: a printer asks the print service for its
    // printers, which loads its plugin and a score of libraries that the
    // start of the program has no use for.
    if (!printer_)
        printer_ = new QtPrinter(window_, this);
    // Callers borrow this pointer: later calls return the same printer, so they must not delete
    // it.
    return printer_;
}

// Asks for the schedule's details only when a new week was really started. Both steps end before
// run() syncs the undo history, so one sync covers them.
void MainCommands::newSchedule(bool fromToolbar) {
    if (!NewScheduleCommand(ctx_, fromToolbar))
        return;
    SchdInfo info(ctx_, window_);
    info.exec();
}

// One graph window serves all kinds, and making it also makes the printer. The labour chart is
// built here from the tables and the open week's labour and passed in ready-made; for the other
// kinds the window gets just the number. kLabourGraph must therefore differ from every GraphKind
// value, or that graph would take the wrong branch.
void MainCommands::showGraph(int kind) {
    if (!graph_)
        graph_ = new TestGrap(ctx_, printer(), window_);
    if (kind == kLabourGraph)
        graph_->ShowChart(kind, BuildLabourGraph(ctx_.t, OpenWeekLabour(ctx_)));
    else
        graph_->ShowGraph(kind);
}

// Entries count from 0, so the menu item with access key 1 is entry 0. This does not pass through
// run(), hence the sync of its own.
void MainCommands::openRecent(int entry) {
    OpenRecentFile(ctx_, entry);
    undo_->sync();
}

// Takes the same route as the Open command, with a path where that one passes "none".
void MainCommands::openWeek(const QString& file) {
    OpenScheduleAside(ctx_, file);
    undo_->sync();
}

// Goes around run(): help leaves the week alone, so there is no history to sync.
void MainCommands::showHelpTopic(int topic) {
    help()->showTopic(helpPath(), topic);
}

HelpViewer* MainCommands::help() {
    if (!help_)
        help_ = new HelpViewer(window_);
    return help_;
}

// Worked out anew at each call, so a changed HelpFile counts from the next help request, even with
// the viewer already made.
QString MainCommands::helpPath() const {
    return ctx_.platform.nativePath(ctx_.t.HelpFile);
}

}  // namespace qv
