/*
 * Lists the open week's warnings in a dock, where one can be accepted, reopened or followed to its
 * cell. Grid signals go through later() to refreshNow(), which lets watch_ check again, then has
 * the model notify the list and showState renew the summary and the button. Model row i is entry i
 * of watch_.warnings(), so row numbers serve directly as indexes into it. Because watch_ changes
 * marks in the same grid, marking_ is set around such calls to keep their signals from starting
 * another round.
 */
#include "schedule/WarningsPanel.h"

#include "model/tables.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/schedule_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

int WarningsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(watch_.warnings().size());
}

int WarningsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant WarningsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole))
        return {};
    const auto i = static_cast<size_t>(index.row());
    // The state column gives the same words for all three roles.
    if (index.column() == 1)
        return watch_.accepted(i) ? QStringLiteral("Accepted") : QStringLiteral("Open");
    if (role == Qt::AccessibleTextRole && watch_.accepted(i))
        return watch_.text(i) + QStringLiteral(", accepted");
    return watch_.text(i);
}

QVariant WarningsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Warning") : QStringLiteral("State");
}

// A reset makes the list lose its current row, so it is kept for a changed list. Otherwise only
// the contents are announced again: with 3 warnings, cells (0, 0) to (2, 1). An empty list has no
// last row to name and sends nothing.
void WarningsModel::changed(bool listChanged) {
    if (listChanged) {
        beginResetModel();
        endResetModel();
    } else if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
    }
}

WarningsPanel::WarningsPanel(Context& ctx, QWidget* parent)
    : QDockWidget(QStringLiteral("Warnings"), parent), ctx_(ctx), watch_(ctx) {
    setObjectName(QStringLiteral("WarningsPanel"));
    setAccessibleName(QStringLiteral("Warnings"));
    auto* body = new QWidget(this);
    summary_ = new QLabel(body);
    summary_->setObjectName(QStringLiteral("WarningsSummary"));
    summary_->setWordWrap(true);
    model_ = new WarningsModel(watch_, this);
    list_ = new QTableView(body);
    list_->setObjectName(QStringLiteral("WarningsList"));
    list_->setAccessibleName(QStringLiteral("Warnings of the open week"));
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    // Fixed row heights and the first column sized by the panel, so a week
    // with thousands of warnings shows as fast as one with a few.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Taken from the font, so a text height of 16 gives rows of 22 pixels.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->installEventFilter(this);
    summary_->setBuddy(list_);
    accept_ = new QPushButton(QStringLiteral("&Accept"), body);
    accept_->setObjectName(QStringLiteral("AcceptWarning"));
    accept_->setAccessibleName(QStringLiteral("Accept or reopen the chosen warning"));
    // Needs no member, as its state never changes; goToCurrent ignores a click while no row is
    // current.
    auto* go = new QPushButton(QStringLiteral("Go to &Cell"), body);
    go->setObjectName(QStringLiteral("GoToWarning"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(go);
    buttons->addWidget(accept_);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(list_, 1);
    setWidget(body);

    // Single shot, so a burst of grid changes ends in one refresh.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &WarningsPanel::refreshNow);
    connect(&ctx_.grid, &ScheduleGrid::cellChanged, this, &WarningsPanel::later);
    connect(&ctx_.grid, &ScheduleGrid::rowCountChanged, this, &WarningsPanel::later);
    connect(&ctx_.grid, &ScheduleGrid::reset, this, [this] {
        // A cleared grid lost the marks along with the texts.
        if (!marking_)
            watch_.gridCleared();
        later();
    });
    connect(list_, &QTableView::doubleClicked, this, &WarningsPanel::goToCurrent);
    connect(go, &QPushButton::clicked, this, &WarningsPanel::goToCurrent);
    connect(accept_, &QPushButton::clicked, this, &WarningsPanel::toggleAccepted);
    // The selection model comes into being with setModel, so this connection has to be made after
    // it.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &WarningsPanel::showState);
    // The first fill does not wait for the timer, so the panel is up to date when the constructor
    // returns.
    refreshNow();
}

WarningsPanel::~WarningsPanel() = default;

bool WarningsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the keypad. The event is consumed, so the
        // table does not handle it too.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            goToCurrent();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void WarningsPanel::later() {
    // The panel's own marks change cells too.
    if (!marking_)
        timer_.start(0);
}

// Drops a waiting timed refresh, since this one does its work. The model is notified before
// showState, which reads the current row: a reset may just have cleared it.
void WarningsPanel::refreshNow() {
    timer_.stop();
    marking_ = true;
    const bool changed = watch_.refresh();
    marking_ = false;
    model_->changed(changed);
    showState();
}

// Refreshes at once instead of through later(), so the list and summary match the reloaded state
// on return.
void WarningsPanel::reload() {
    watch_.reload();
    refreshNow();
}

// With 3 warnings and none accepted the text is "3 warnings."; with one accepted it is "2 of 3
// warnings open.", and with all accepted "0 of 3 warnings open."
void WarningsPanel::showState() {
    const int all = static_cast<int>(watch_.warnings().size());
    const int open = watch_.openCount();
    QString text;
    if (all == 0)
        text = QStringLiteral("No warnings.");
    else if (open == all)
        text = all == 1 ? QStringLiteral("1 warning.") : QStringLiteral("%1 warnings.").arg(all);
    else
        text = QStringLiteral("%1 of %2 warnings open.").arg(open).arg(all);
    if (const auto& problem = watch_.problem())
        text += QStringLiteral(" The labor rules are off: ") + problem->message().replace(u'\n', u' ');
    summary_->setText(text);
    const QModelIndex current = list_->currentIndex();
    accept_->setEnabled(current.isValid());
    // The caption tells what a click would do next. Validity is tested first because the row of an
    // invalid index is -1, which as size_t would be a huge index.
    accept_->setText(current.isValid() && watch_.accepted(static_cast<size_t>(current.row()))
                         ? QStringLiteral("&Reopen")
                         : QStringLiteral("&Accept"));
}

void WarningsPanel::goToCurrent() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid())
        return;
    const RuleWarning& w = watch_.warnings()[static_cast<size_t>(current.row())];
    // The warning counts its row from the first employee row and its day from the first day
    // column, so row 0, day 0 is the first employee's first day. The panel only emits the target;
    // moving there is up to the receiver.
    emit goToCell(ctx_.t.FirstEmpRow + w.row, ScheduleGrid::kFirstDayCol + w.day);
}

void WarningsPanel::toggleAccepted() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid())
        return;
    const auto i = static_cast<size_t>(current.row());
    // Covers just the call that may change marks. It is off again before the message box opens, so
    // that grid changes arriving meanwhile are not ignored.
    marking_ = true;
    const Status set = watch_.setAccepted(i, !watch_.accepted(i));
    marking_ = false;
    if (!set)
        ctx_.prompts.messageBox(set.error().message(), Msg::OkOnly | Msg::Exclamation);
    // Runs after a failure too, so the list shows what watch_ holds now. Passing false keeps the
    // row current, and the button's caption can follow at once.
    model_->changed(false);
    showState();
}

}  // namespace qv
