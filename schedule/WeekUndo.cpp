#include "schedule/WeekUndo.h"

#include "model/tables.h"
#include "program/context.h"
#include "schedule/week_history.h"

#include <QAction>
#include <QKeySequence>
#include <QUndoCommand>
#include <QUndoStack>

namespace qv {

namespace {

class WeekStep final : public QUndoCommand {
public:
    WeekStep(Context& ctx, const QString& text, WeekChange change)
        : QUndoCommand(text), ctx_(ctx), change_(std::move(change)) {}

    void undo() override { change_.undo(ctx_); }
    void redo() override {
        // The change was made before it was pushed.
        if (done_)
            change_.redo(ctx_);
        done_ = true;
    }

private:
    Context& ctx_;
    WeekChange change_;
    bool done_ = false;
};

}  // namespace

WeekUndo::WeekUndo(Context& ctx, QObject* parent) : QObject(parent), ctx_(ctx), stack_(new QUndoStack(this)) {
    undo_ = stack_->createUndoAction(this, QStringLiteral("&Undo"));
    undo_->setObjectName(QStringLiteral("mnuUndo"));
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = stack_->createRedoAction(this, QStringLiteral("&Redo"));
    redo_->setObjectName(QStringLiteral("mnuRedo"));
    redo_->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    // Undo and Redo move between states of the week; only the saved one is
    // unchanged.
    connect(stack_, &QUndoStack::indexChanged, this, [this] {
        if (ctx_.t.WeekOpen)
            ctx_.t.Dirty = !stack_->isClean();
    });
    reset();
}

WeekUndo::~WeekUndo() = default;

void WeekUndo::record(const QString& text, const std::function<void()>& change) {
    sync();
    if (!ctx_.t.WeekOpen) {
        change();
        return;
    }
    WeekState before = CaptureWeek(ctx_);
    const bool wasDirty = ctx_.t.Dirty;
    change();
    // A change that made another week starts that week's history.
    if (ctx_.t.WeekNumber != week_) {
        sync();
        return;
    }
    WeekChange done(std::move(before), CaptureWeek(ctx_));
    if (done.empty())
        return;
    const bool dirty = ctx_.t.Dirty;
    stack_->push(new WeekStep(ctx_, text, std::move(done)));
    // Pushing moves the index off the saved point; the change decides Dirty.
    ctx_.t.Dirty = dirty || wasDirty;
}

void WeekUndo::reset() {
    week_ = ctx_.t.WeekNumber;
    // Clearing a history moves the stack to its clean point, which would
    // otherwise mark a changed week unchanged.
    const bool dirty = ctx_.t.Dirty;
    stack_->clear();
    ctx_.t.Dirty = dirty;
    stack_->setUndoLimit(HistoryLimit(ctx_.t.SchedEmpCount));
    // A week that was never saved has no state to come back to unchanged.
    if (ctx_.t.Dirty)
        stack_->resetClean();
    else
        stack_->setClean();
}

void WeekUndo::sync() {
    if (ctx_.t.WeekNumber != week_)
        reset();
    else if (ctx_.t.WeekOpen && !ctx_.t.Dirty && !stack_->isClean())
        stack_->setClean();
}

}  // namespace qv
