#pragma once

#include "model/result.h"
#include "people/employees.h"

#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class QAbstractItemModel;
class QCheckBox;
class QLabel;
class QComboBox;
class QDialog;
class QGridLayout;
class QListView;
class QPushButton;
class QWidget;

namespace qv {

class EmployeeList;
class Prompts;

// A display name as long as the name fields allow.
inline const QString kWidestName = QStringLiteral("Mmmmmmmmmmmmmmmmmmmm, Mmmmmmmmmmmmmmm Mm");

// The frame of the employee and department dialogs: for the fixed ones no
// system menu and no maximize button. They keep the desktop's palette, as
// every dialog of the program does.
void FixedDialog(QDialog* dialog, bool fixed);
// A push button of the dialog's Command1 array.
QPushButton* CommandButton(QWidget* parent, int index, const QString& caption);
// A list view of many rows that stays quick: every row one line high.
void SetUpListView(QListView* view, const QString& accessibleName);
// The "E&mployees:" label (Label1) and the list view (List1) of the two
// employee list dialogs, the label the view's buddy.
struct EmployeeListControls {
    QLabel* label;
    QListView* view;
};
EmployeeListControls EmployeeListView(QDialog* dialog, QAbstractItemModel* model);
// The layout of the list dialogs: the captioned list on the left, the side
// buttons on the right with OK and Cancel below them, and the keyboard order
// down the list, the side buttons, OK and Cancel.
void ListDialogLayout(QDialog* dialog, QLabel* label, QWidget* list, std::initializer_list<QPushButton*> side,
                      QPushButton* ok, QPushButton* cancel);
// The entry of the employee list row selected in view; -1 with none.
int SelectedEntry(const QListView* view, const EmployeeList& list);
// Makes entry's row the current one and scrolls it into view; false when
// the entry has no row.
bool SelectEntry(QListView* view, const EmployeeList& list, int entry);
// The list wide enough for the longest name the fields hold, and the dialog
// fixed at a size half as tall again as it needs.
void FitNameList(QDialog* dialog, QListView* view);

// The seven day rows of the two availability dialogs: Check3D1(d) with the
// day's name, "From:" Combo1(d) and "To:" Combo2(d), Sunday at the top.
class AvailabilityRows {
public:
    AvailabilityRows(QDialog* dialog, QGridLayout* grid);
    void show(const Availability& days);
    Availability value() const;
    QWidget* first() const;
    QWidget* last() const;

private:
    std::array<QCheckBox*, 7> check_{};
    std::array<QComboBox*, 7> from_{};
    std::array<QComboBox*, 7> to_{};
    Availability shown_{};
};

// What the two availability dialogs share: the fixed frame, the seven day
// rows showing days, OK ("&OK") and Cancel (click gets the index) and the
// keyboard order, the first day's box holding the focus.
std::unique_ptr<AvailabilityRows> AvailabilityDialog(QDialog* dialog, const Availability& days,
                                                     std::function<void(int)> click);

}  // namespace qv
