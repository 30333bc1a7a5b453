#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace qv {

struct Context;

// Departments: the department list with Add, Shift Req, Payroll and Delete.
// The payroll dialog comes from the caller; without one "&Payroll..." stays
// disabled.
class Depart final : public QDialog {
    Q_OBJECT
public:
    using PayrollDialog = std::function<void(QWidget* parent)>;

    // The help topic F1 opens.
    static constexpr int kHelpTopic = 2;

    Depart(Context& ctx, QWidget* parent = nullptr, PayrollDialog payroll = {});
    ~Depart() override;

private:
    void Command1_Click(int index);
    void List1_Click();
    void showDepartments();
    void enableDepartmentButtons(bool on);
    void remove(int dept);

    Context& ctx_;
    PayrollDialog payroll_;
    QListWidget* list_ = nullptr;
    QPushButton* shiftReq_ = nullptr;
    QPushButton* payrollButton_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* target_ = nullptr;
};

}  // namespace qv
