#pragma once

#include "reports/employee_list.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QRadioButton;

namespace qv {

struct Context;
class Printer;

// Employee List Options: the employees to print, picked by hand, by
// department or all, and the details to print of each. OK prints.
class PrnList final : public QDialog {
    Q_OBJECT
public:
    PrnList(Context& ctx, Printer& printer, QWidget* parent = nullptr);

    // The help topic F1 opens: the menu item's.
    static constexpr int kHelpTopic = 42;

private:
    void Option3D1_Click(int index);
    void Combo1_Click();
    void Command1_Click(int index);
    // The list's rows again, with or without the archived employees.
    void listRows();

    Context& ctx_;
    Printer& printer_;
    std::vector<EmployeeListRow> rows_;
    QListWidget* list_;
    QComboBox* combo_;
    std::array<QRadioButton*, 3> options_{};
    std::array<QCheckBox*, ListCheck::Count> checks_{};
    QCheckBox* archived_ = nullptr;
};

}  // namespace qv
