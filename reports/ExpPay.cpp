/*
 * Collects saved schedules and an ordered choice of payroll columns, and hands both to the export
 * command. The two list widgets hold the choices themselves: the buttons edit their rows, and
 * weeks() and columns() read them back when an export starts. A week row carries its path as the
 * shown text, while a column row carries its enum value as item data. The dialog closes as
 * accepted once the command returns true; otherwise it stays open.
 */
#include "reports/ExpPay.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/context.h"
#include "program/database.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

ExpPay::ExpPay(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("ExpPay"));
    setWindowTitle(QStringLiteral("Export Payroll"));

    weeks_ = new QListWidget(this);
    weeks_->setObjectName(QStringLiteral("lstWeeks"));
    weeks_->setAccessibleName(QStringLiteral("Weeks"));
    auto* weeksLabel = new QLabel(QStringLiteral("&Weeks (saved schedules):"), this);
    weeksLabel->setBuddy(weeks_);
    // The open week, as last saved, is the usual one to start from.
    if (ctx.t.HasFile)
        weeks_->addItem(QDir::toNativeSeparators(ctx.t.SchedFile));
    auto* add = new QPushButton(QStringLiteral("&Add Week..."), this);
    add->setObjectName(QStringLiteral("cmdAddWeek"));
    auto* remove = new QPushButton(QStringLiteral("&Remove Week"), this);
    remove->setObjectName(QStringLiteral("cmdRemoveWeek"));

    columns_ = new QListWidget(this);
    columns_->setObjectName(QStringLiteral("lstColumns"));
    columns_->setAccessibleName(QStringLiteral("Columns"));
    auto* columnsLabel = new QLabel(QStringLiteral("&Columns, in their order:"), this);
    columnsLabel->setBuddy(columns_);
    std::vector<PayrollColumn> order = RememberedPayrollColumns(DatabaseFile(ctx));
    // This copy is taken before the other columns are appended to order, and is what later tells
    // checked rows from unchecked ones. With A, B, C and D known and C, A remembered, the list
    // reads C, A, B, D with C and A checked.
    const std::vector<PayrollColumn> chosen = order;
    for (const PayrollColumn c : AllPayrollColumns()) {
        if (std::find(order.begin(), order.end(), c) == order.end())
            order.push_back(c);
    }
    for (const PayrollColumn c : order) {
        auto* item = new QListWidgetItem(PayrollHeading(c), columns_);
        // The enum value travels with the item, so columns() can tell which column a row is
        // wherever it has been moved.
        item->setData(Qt::UserRole, static_cast<int>(c));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = std::find(chosen.begin(), chosen.end(), c) != chosen.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    columns_->setCurrentRow(0);
    auto* up = new QPushButton(QStringLiteral("Move &Up"), this);
    up->setObjectName(QStringLiteral("cmdUp"));
    auto* down = new QPushButton(QStringLiteral("Move &Down"), this);
    down->setObjectName(QStringLiteral("cmdDown"));

    auto* note = new QLabel(QStringLiteral("One row per employee and week. Hours are the hours scheduled in "
                                           "each week; overtime is what lies above 40 hours."),
                            this);
    note->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(weeksLabel, 0, 0);
    grid->addWidget(weeks_, 1, 0, 3, 1);
    grid->addWidget(add, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(columnsLabel, 4, 0);
    grid->addWidget(columns_, 5, 0, 3, 1);
    grid->addWidget(up, 5, 1);
    grid->addWidget(down, 6, 1);
    // Rows 3 and 7 are the last that each list spans and hold no button, so spare height gathers
    // there and the buttons stay together near the top of their list.
    grid->setRowStretch(3, 1);
    grid->setRowStretch(7, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(OkCancelButtons(
        this,
        [this](int index) {
            if (index == 0)
                exportPayroll();
            else
                reject();
        },
        QStringLiteral("E&xport...")));

    connect(add, &QPushButton::clicked, this, &ExpPay::addWeek);
    connect(remove, &QPushButton::clicked, this, &ExpPay::removeWeek);
    connect(up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { move(1); });
    setMinimumWidth(520);
}

// Undoes the native separators that the rows were given for display. The result is in list order,
// and empty when no week is listed.
QStringList ExpPay::weeks() const {
    QStringList files;
    for (int i = 0; i < weeks_->count(); ++i)
        files << QDir::fromNativeSeparators(weeks_->item(i)->text());
    return files;
}

std::vector<PayrollColumn> ExpPay::columns() const {
    std::vector<PayrollColumn> chosen;
    for (int i = 0; i < columns_->count(); ++i) {
        const QListWidgetItem* item = columns_->item(i);
        if (item->checkState() == Qt::Checked)
            chosen.push_back(static_cast<PayrollColumn>(item->data(Qt::UserRole).toInt()));
    }
    return chosen;
}

void ExpPay::addWeek() {
    const auto file = AskPayrollWeek(ctx_);
    if (!file)
        return;
    const QString shown = QDir::toNativeSeparators(*file);
    // The comparison works because every row is stored in the same native form as shown; a week
    // already listed is not added twice.
    if (weeks_->findItems(shown, Qt::MatchExactly).isEmpty())
        weeks_->addItem(shown);
    weeks_->setCurrentRow(weeks_->count() - 1);
}

void ExpPay::removeWeek() {
    // takeItem hands ownership to the caller, hence the delete. With no current row it returns
    // null, and deleting null does nothing.
    delete weeks_->takeItem(weeks_->currentRow());
}

void ExpPay::move(int by) {
    const int from = columns_->currentRow();
    const int to = from + by;
    // With no current row, from is -1. In a list of three, moving row 2 down gives 3, which equals
    // the count, so the last row stays put.
    if (from < 0 || to < 0 || to >= columns_->count())
        return;
    // Taking the item out first makes the same target index right in both directions: in A, B, C,
    // moving A down leaves B, C, and inserting at 1 gives B, A, C. The item keeps its check mark
    // and data.
    QListWidgetItem* item = columns_->takeItem(from);
    columns_->insertItem(to, item);
    // Selecting the moved row again lets repeated presses carry the same column further.
    columns_->setCurrentRow(to);
}

void ExpPay::exportPayroll() {
    if (ExportPayrollCommand(ctx_, weeks(), columns()))
        accept();
}

}  // namespace qv
