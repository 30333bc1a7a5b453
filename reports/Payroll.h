#pragma once

#include <QDialog>

class QLineEdit;

namespace qv {

struct Context;

// The weekly payroll budget of the department chosen in the Departments
// dialog (SelectedDept). OK stores it; Cancel changes nothing.
class Payroll final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens: the departments', whose budgets it sets.
    static constexpr int kHelpTopic = 2;

    explicit Payroll(Context& ctx, QWidget* parent = nullptr);

private:
    void Command1_Click(int index);

    Context& ctx_;
    QLineEdit* text_;
};

}  // namespace qv
