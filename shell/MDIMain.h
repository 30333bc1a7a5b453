#pragma once

#include "program/command_state.h"

#include "schedule/MainSchd.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <vector>

class QAbstractButton;
class QAction;
class QMdiArea;
class QMenu;

namespace qv {

struct Context;
class MainCommands;
class StatusPanelWidget;
class WarningsPanel;

// The main window: menus, toolbar, status panel and the area that holds the
// schedule window. It mirrors the core's command states and recent files
// and hands every command to MainCommands.
class MDIMain final : public QMainWindow {
    Q_OBJECT
public:
    // panel: the status panel the core already writes to; made here when null.
    explicit MDIMain(Context& ctx, StatusPanelWidget* panel = nullptr, QWidget* parent = nullptr);
    ~MDIMain() override;

    QAction* action(const QString& name) const;
    StatusPanelWidget* statusPanel() const { return panel_; }
    MainSchd* scheduleWindow() const { return schedule_.data(); }
    MainCommands* commands() const { return commands_; }
    WarningsPanel* warnings() const { return warnings_; }
    // Creates the schedule window when the first week has been built.
    void showScheduleWindow();
    // Opens a week as the recent-file items do, title and all: the week of
    // the command line.
    void openWeek(const QString& file);

signals:
    // The program is to end (File > Exit, or a window closed).
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildWarnings();
    void mirrorCommand(Command command, bool enabled);
    void mirrorRecentFiles();
    void weekBuilt();
    void refreshTitle();
    void endProgram();

    Context& ctx_;
    MainCommands* commands_;
    StatusPanelWidget* panel_;
    QMdiArea* area_;
    // The schedule window's frame deletes it when closed.
    QPointer<MainSchd> schedule_;
    WarningsPanel* warnings_ = nullptr;
    std::array<std::vector<QAction*>, static_cast<size_t>(Command::Count_)> actions_;
    std::array<std::vector<QAbstractButton*>, static_cast<size_t>(Command::Count_)> buttons_;
    std::array<QAction*, 4> recent_{};
    QAction* sep9_ = nullptr;
    QAction* hovered_ = nullptr;
    bool ending_ = false;
    QString title_;
};

}  // namespace qv
