#pragma once

#include "program/command_state.h"

#include <QObject>
#include <QPointer>

#include "graphs/TestGrap.h"
#include "program/HelpViewer.h"

class QWidget;

namespace qv {

struct Context;
class QtPrinter;
class WeekUndo;

// What each menu item and toolbar button of the main window does: one call
// into the core, or a dialog of this layer.
class MainCommands final : public QObject {
    Q_OBJECT
public:
    MainCommands(Context& ctx, QWidget* window);

    void run(Command command, bool fromToolbar = false);
    void openRecent(int entry);
    // A week named on the command line.
    void openWeek(const QString& file);
    void showHelpTopic(int topic);

    HelpViewer* helpViewer() const { return help_; }
    // The printer every printout goes to.
    QtPrinter* printer();
    // Undo and Redo of the open week's changes.
    WeekUndo* undo() const { return undo_; }
    TestGrap* graphWindow() const { return graph_; }

signals:
    // File > Exit agreed to end the program.
    void quitRequested();

private:
    void perform(Command command, bool fromToolbar);
    void newSchedule(bool fromToolbar);
    void showGraph(int kind);
    HelpViewer* help();
    QString helpPath() const;

    Context& ctx_;
    QWidget* window_;
    QPointer<HelpViewer> help_;
    QtPrinter* printer_ = nullptr;
    WeekUndo* undo_;
    QPointer<TestGrap> graph_;
};

}  // namespace qv
