#pragma once

#include "model/regional.h"
#include "model/tables.h"
#include "program/QtPrompts.h"
#include "program/clock.h"
#include "program/command_state.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/platform.h"
#include "program/random_source.h"
#include "program/recent_files.h"
#include "program/schedule_grid.h"
#include "program/settings_file.h"

#include <QProcessEnvironment>

#include <memory>
#include <optional>

namespace qv {

class MDIMain;

// The running program: every table and state object, the Qt forms of the
// prompts, clipboard and status panel, the context that hands them to the
// core, and the main window once it is open.
class Application {
public:
    explicit Application(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The start-up steps: false when the program is to end at once.
    bool StartProgram();
    // The password prompt when protection is on: false when it was cancelled.
    bool PasswordAccepted();
    void OpenMainWindow();
    // Every start-up step up to the ready main window; the exit code when
    // the program ends instead.
    std::optional<int> start();
    // Start-up, then the event loop; the program's exit code.
    int run();
    // From the command line: a data folder in place of the settings file's,
    // and a week that the event loop opens once the main window is up.
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }
    void setStartupWeek(const QString& file) { startupWeek_ = file; }
    // The clock the password prompt waits on after wrong passwords.
    void setClock(Clock& clock) { clock_ = &clock; }

    Context& context() { return ctx_; }
    MDIMain* mainWindow() const { return main_.get(); }

private:
    void scheduleScreenshot();
    void showFolderNote();

    QProcessEnvironment env_;
    Platform platform_;
    Regional regional_;
    Tables t_;
    ScheduleGrid grid_;
    CommandState commands_;
    RecentFiles recent_;
    TotalsCache totals_;
    DataLock lock_;
    SettingsFile settings_;
    ClockRandom random_;
    QtPrompts prompts_;
    QtClipboard clipboard_;
    // Owned here until the main window takes it into its status bar.
    std::unique_ptr<StatusPanelWidget> panel_;
    StatusPanelWidget* status_;
    Context ctx_;
    std::unique_ptr<MDIMain> main_;
    QString dataFolder_;
    QString startupWeek_;
    // What start-up closed of the data folder to other users, for the status line.
    QString folderNote_;
    SystemClock systemClock_;
    Clock* clock_ = &systemClock_;
};

}  // namespace qv
