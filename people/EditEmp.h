#pragma once

#include "people/employee_list.h"
#include "people/employees.h"

#include <QDialog>

class QCheckBox;
class QListView;
class QPushButton;

namespace qv {

struct Context;
class EmployeeListModel;

// Edit Employees: the sorted list of every employee with Add, Edit, Delete
// and Archive. Each list entry stands for its own employee, whatever its
// name. Archived employees are listed when asked for, to be restored.
class EditEmp final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 7;

    explicit EditEmp(Context& ctx, QWidget* parent = nullptr);
    ~EditEmp() override;

    // The table entry of the selected list entry, -1 for none.
    int selectedEntry() const;
    // Selects the list entry of a table entry.
    void selectEntry(int entry);

private:
    void Command1_Click(int index);
    void List1_Click();
    void add();
    void edit();
    void remove();
    void importEmployees();
    // Archives the selected employee, or restores an archived one.
    void archive();
    // The list again from the table, archived employees only when shown.
    void relist();
    void enableEntryButtons(bool on);

    Context& ctx_;
    EmployeeList list_;
    EmployeeDialogs dialogs_;
    EmployeeListModel* model_ = nullptr;
    QListView* view_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* archive_ = nullptr;
    QCheckBox* showArchived_ = nullptr;
};

}  // namespace qv
