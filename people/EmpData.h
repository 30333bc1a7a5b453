#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QRadioButton;

namespace qv {

struct Context;
struct EmployeeDialogs;
struct EmployeeSheet;

// The Employee Data Sheet of the current employee: OK writes the record,
// Cancel drops the changes (and a new employee with them). It opens the
// scheduling options and the permanent availability of the same employee.
class EmpData final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 8;

    EmpData(Context& ctx, EmployeeDialogs& dialogs, QWidget* parent = nullptr);
    ~EmpData() override;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click(int index);
    void showSheet(const EmployeeSheet& sheet);

    Context& ctx_;
    EmployeeDialogs& dialogs_;
    std::array<QLineEdit*, 13> text_{};
    // Full time, part time, hourly, salaried, commission.
    std::array<QRadioButton*, 5> options_{};
};

}  // namespace qv
