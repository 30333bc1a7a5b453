#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qv {

struct Context;

// Employee Defaults: what a newly added employee starts with.
class EmpDef final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 30;

    explicit EmpDef(Context& ctx, QWidget* parent = nullptr);
    ~EmpDef() override;

private:
    void Command1_Click(int index);

    Context& ctx_;
    std::array<QLineEdit*, 6> text_{};
    QComboBox* combo_ = nullptr;
    // Full time, part time, hourly, salaried, commission.
    std::array<QRadioButton*, 5> options_{};
};

}  // namespace qv
