#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QUndoStack;

namespace qv {

struct Context;

// Undo and Redo of the open week on Qt's undo stack. Each step holds the
// core's record of one change (the rows it changed, or the whole week), and
// the stack's saved point follows the week's file: undoing back to the state
// last saved makes the week unchanged again.
class WeekUndo final : public QObject {
    Q_OBJECT
public:
    explicit WeekUndo(Context& ctx, QObject* parent = nullptr);
    ~WeekUndo() override;

    // Runs change, and keeps what it did to the week as a step named text
    // ("Paste" shows as "Undo Paste"); a change that changed nothing leaves
    // no step.
    void record(const QString& text, const std::function<void()>& change);
    // The week was opened, created or closed: the history starts again, with
    // a limit fitting the week's size.
    void reset();
    // After any command: a week no longer Dirty was saved, so this is now the
    // state that undoing back to counts as unchanged.
    void sync();

    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    QUndoStack& stack() const { return *stack_; }

private:
    Context& ctx_;
    QUndoStack* stack_;
    QAction* undo_;
    QAction* redo_;
};

}  // namespace qv
