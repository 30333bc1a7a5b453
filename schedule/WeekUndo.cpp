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
    WeekStep(Context& ctx, const QString& text, WeekChange change, std::function<void()> beforeApply)
        : QUndoCommand(text), ctx_(ctx), change_(std::move(change)), beforeApply_(std::move(beforeApply)) {}

    void undo() override {
        beforeApply_();
        change_.undo(ctx_);
    }
    void redo() override {
        // The change was made before it was pushed.
        if (done_) {
            beforeApply_();
            change_.redo(ctx_);
        }
        done_ = true;
    }

private:
    Context& ctx_;
    WeekChange change_;
    std::function<void()> beforeApply_;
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
    // unchanged. What a step does is the history's own, never a change past
    // it.
    connect(stack_, &QUndoStack::indexChanged, this, [this] {
        if (ctx_.t.WeekOpen)
            ctx_.t.Dirty = !stack_->isClean();
        seen_ = ctx_.t.WeekChanges;
        emit changed();
    });
    connect(stack_, &QUndoStack::cleanChanged, this, &WeekUndo::changed);
    reset();
}

WeekUndo::~WeekUndo() = default;

void WeekUndo::record(const QString& text, const std::function<void()>& change) {
    sync();
    if (!ctx_.t.WeekOpen) {
        change();
        sync();
        return;
    }
    WeekState before = CaptureWeek(ctx_);
    change();
    // A change that made another week starts that week's history.
    if (ctx_.t.WeekNumber != week_) {
        sync();
        return;
    }
    WeekChange done(std::move(before), CaptureWeek(ctx_));
    // Marked changed with nothing to keep (a double-click that changed no
    // times): a change the history cannot take back.
    if (done.empty()) {
        sync();
        return;
    }
    seen_ = ctx_.t.WeekChanges;
    stack_->push(new WeekStep(ctx_, text, std::move(done), [this] { noteOutsideChanges(); }));
}

void WeekUndo::reset() {
    week_ = ctx_.t.WeekNumber;
    seen_ = ctx_.t.WeekChanges;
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
    emit changed();
}

void WeekUndo::noteOutsideChanges() {
    if (ctx_.t.WeekChanges == seen_)
        return;
    seen_ = ctx_.t.WeekChanges;
    // The saved state of the week holds the change no longer: no step leads
    // back to it.
    stack_->resetClean();
}

void WeekUndo::sync() {
    if (ctx_.t.WeekNumber != week_) {
        reset();
        return;
    }
    noteOutsideChanges();
    if (!ctx_.t.WeekOpen)
        return;
    if (ctx_.t.Dirty && stack_->isClean())
        stack_->resetClean();
    else if (!ctx_.t.Dirty && !stack_->isClean())
        stack_->setClean();
}

}  // namespace qv
