/*
 * Builds what the employee and availability dialogs share: frames, buttons, list views, layouts
 * and day rows. Widgets become children of the dialog passed in, so Qt deletes them with it and
 * the pointers kept here own nothing. For a list dialog, EmployeeListView supplies label and view,
 * ListDialogLayout places them, and SelectedEntry and SelectEntry translate between view rows and
 * list entries. AvailabilityDialog wraps AvailabilityRows, whose value builds on the days last
 * given to show.
 */
#include "people/PeopleWidgets.h"

#include "people/availability.h"
#include "people/employee_list.h"
#include "program/DialogButtons.h"
#include "program/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qv {

namespace {

const std::array<QString, 7> kDays{QStringLiteral("&Sunday"),   QStringLiteral("&Monday"),
                                   QStringLiteral("&Tuesday"),  QStringLiteral("&Wednesday"),
                                   QStringLiteral("T&hursday"), QStringLiteral("&Friday"),
                                   QStringLiteral("S&aturday")};

// Strips the mnemonic marks, so that "T&hursday" gives the accessible name "Thursday".
QString Plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

}  // namespace

void FixedDialog(QDialog* dialog, bool fixed) {
    // setWindowFlags replaces the whole set of flags and hides a visible window, so this belongs
    // before the dialog is shown.
    if (fixed)
        dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QPushButton* CommandButton(QWidget* parent, int index, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("Command1_%1").arg(index));
    return b;
}

void SetUpListView(QListView* view, const QString& accessibleName) {
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAccessibleName(accessibleName);
}

AvailabilityRows::AvailabilityRows(QDialog* dialog, QGridLayout* grid) {
    // The from and to boxes all get the same 49 texts, so a box's index is the slot number itself.
    const std::array<QString, 49> slotTexts = SlotListTexts();
    QStringList texts;
    for (const QString& s : slotTexts)
        texts << s;
    for (int d = 0; d < 7; ++d) {
        const auto i = static_cast<size_t>(d);
        auto* check = new QCheckBox(kDays[i], dialog);
        check->setObjectName(QStringLiteral("Check3D1_%1").arg(d));
        auto* fromLabel = new QLabel(QStringLiteral("From:"), dialog);
        fromLabel->setObjectName(QStringLiteral("Label1_%1").arg(d));
        auto* from = new QComboBox(dialog);
        from->setObjectName(QStringLiteral("Combo1_%1").arg(d));
        from->addItems(texts);
        from->setAccessibleName(Plain(kDays[i]) + QStringLiteral(" from"));
        auto* toLabel = new QLabel(QStringLiteral("To:"), dialog);
        toLabel->setObjectName(QStringLiteral("Label2_%1").arg(d));
        auto* to = new QComboBox(dialog);
        to->setObjectName(QStringLiteral("Combo2_%1").arg(d));
        to->addItems(texts);
        to->setAccessibleName(Plain(kDays[i]) + QStringLiteral(" to"));
        fromLabel->setBuddy(from);
        toLabel->setBuddy(to);
        grid->addWidget(check, d, 0);
        grid->addWidget(fromLabel, d, 1, Qt::AlignRight);
        grid->addWidget(from, d, 2);
        grid->addWidget(toLabel, d, 3, Qt::AlignRight);
        grid->addWidget(to, d, 4);
        check_[i] = check;
        from_[i] = from;
        to_[i] = to;
    }
    // A second loop, because each row links to the next day's check box, which must exist by then.
    // Tab runs across a row and then down.
    for (size_t d = 0; d < 7; ++d) {
        QWidget::setTabOrder(check_[d], from_[d]);
        QWidget::setTabOrder(from_[d], to_[d]);
        if (d + 1 < 7)
            QWidget::setTabOrder(to_[d], check_[d + 1]);
    }
}

void AvailabilityRows::show(const Availability& days) {
    shown_ = days;
    for (size_t d = 0; d < 7; ++d) {
        check_[d]->setChecked(days[d].flag != 0);
        // A slot outside the list shows no entry and is kept as it is.
        from_[d]->setCurrentIndex(days[d].from >= 0 && days[d].from < 49 ? days[d].from : -1);
        to_[d]->setCurrentIndex(days[d].to >= 0 && days[d].to < 49 ? days[d].to : -1);
    }
}

Availability AvailabilityRows::value() const {
    // Starting from the days shown keeps what a box cannot show: a slot of 60 left its box at -1
    // and comes back as 60 unless the user picks an entry.
    Availability days = shown_;
    for (size_t d = 0; d < 7; ++d) {
        // A flag other than zero shows as ticked and comes back as kTrue, whatever its first
        // value.
        days[d].flag = check_[d]->isChecked() ? kTrue : kFalse;
        if (from_[d]->currentIndex() >= 0)
            days[d].from = static_cast<std::int16_t>(from_[d]->currentIndex());
        if (to_[d]->currentIndex() >= 0)
            days[d].to = static_cast<std::int16_t>(to_[d]->currentIndex());
    }
    return days;
}

QWidget* AvailabilityRows::first() const {
    return check_[0];
}

QWidget* AvailabilityRows::last() const {
    return to_[6];
}

EmployeeListControls EmployeeListView(QDialog* dialog, QAbstractItemModel* model) {
    auto* label = new QLabel(QStringLiteral("E&mployees:"), dialog);
    label->setObjectName(QStringLiteral("Label1"));
    auto* view = new QListView(dialog);
    view->setObjectName(QStringLiteral("List1"));
    SetUpListView(view, QStringLiteral("Employees"));
    // setModel leaves ownership with the caller, so the model must live as long as the view uses
    // it.
    view->setModel(model);
    label->setBuddy(view);
    return {label, view};
}

void ListDialogLayout(QDialog* dialog, QLabel* label, QWidget* list, std::initializer_list<QPushButton*> side,
                      QPushButton* ok, QPushButton* cancel) {
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : side)
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(list);
    auto* layout = new QHBoxLayout(dialog);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // Each widget is chained to the one before it; with no side buttons the list leads straight to
    // OK.
    QWidget* previous = list;
    for (QWidget* next : side) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    QWidget::setTabOrder(previous, ok);
    QWidget::setTabOrder(ok, cancel);
}

int SelectedEntry(const QListView* view, const EmployeeList& list) {
    // A view set up by SetUpListView has at most one selected row, so the first is enough.
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : list.entry(rows.first().row());
}

bool SelectEntry(QListView* view, const EmployeeList& list, int entry) {
    const int row = list.rowOf(entry);
    if (row < 0)
        return false;
    const QModelIndex index = view->model()->index(row, 0);
    // In single selection mode this selects the row as well, so SelectedEntry then returns this
    // entry.
    view->setCurrentIndex(index);
    view->scrollTo(index);
    return true;
}

void FitNameList(QDialog* dialog, QListView* view) {
    view->setMinimumWidth(QFontMetrics(view->font()).horizontalAdvance(kWidestName) +
                          view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth() + 8);
    // The size hint comes from the layout and the list's minimum width, so both must be in place:
    // a hint 400 high gives a dialog 600 high.
    dialog->resize(dialog->sizeHint().width(), dialog->sizeHint().height() * 3 / 2);
    dialog->setFixedSize(dialog->size());
}

// The returned object only fills and reads the widgets, which belong to the dialog. The caller
// keeps it to call value when OK is clicked.
std::unique_ptr<AvailabilityRows> AvailabilityDialog(QDialog* dialog, const Availability& days,
                                                     std::function<void(int)> click) {
    FixedDialog(dialog, true);
    auto* grid = new QGridLayout;
    auto rows = std::make_unique<AvailabilityRows>(dialog, grid);
    auto* buttons = OkCancelButtons(dialog, std::move(click), QStringLiteral("&OK"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The buttons are looked up by object name, which works only after OkCancelButtons has made
    // them.
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("Command1_0"));
    QWidget::setTabOrder(rows->last(), ok);
    QWidget::setTabOrder(ok, dialog->findChild<QPushButton*>(QStringLiteral("Command1_1")));
    rows->show(days);
    rows->first()->setFocus();
    dialog->setFixedSize(dialog->sizeHint());
    return rows;
}

}  // namespace qv
