#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QUndoStack;

namespace qv {

struct Context;

// Undo and Redo of the open week on Qt's undo stack. Each step holds the
// core's record of one change (the rows it changed, or the whole week), and
// the stack's saved point follows the week's file: undoing back to the state
// last saved makes the week unchanged again. A change made without a step
// (MarkWeekChanged outside record) leaves no state of the history equal to
// the file, until the next save.
class WeekUndo final : public QObject {
    Q_OBJECT
public:
    explicit WeekUndo(Context& ctx, QObject* parent = nullptr);
    ~WeekUndo() override;

    // Runs change, and keeps what it did to the week as a step named text
    // ("Paste" shows as "Undo Paste"); a change that changed nothing leaves
    // no step.
    void record(const QString& text, const std::function<void()>& change);
    // After any command: another week (opened or made) starts a history of
    // its own, with a limit fitting its size; a week changed past the
    // history has no saved point in it; a week no longer Dirty was saved, so
    // its state is now the one that undoing back to counts as unchanged.
    void sync();

    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    QUndoStack& stack() const { return *stack_; }

signals:
    // Undo, Redo or a step changed the week, or whether it is unchanged.
    void changed();

private:
    void reset();
    // Before a step is undone or done again: what changed since the history
    // last looked was made past it.
    void noteOutsideChanges();

    Context& ctx_;
    QUndoStack* stack_;
    QAction* undo_;
    QAction* redo_;
    std::uint64_t week_ = 0;
    std::uint64_t seen_ = 0;  // WeekChanges as the history last left it
};

}  // namespace qv
