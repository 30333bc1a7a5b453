#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qv {

struct Context;

// Scheduling Options: the work rules of the current employee; OK stores them
// in the employee table (the data sheet's OK writes them).
class WorkRule final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 10;

    explicit WorkRule(Context& ctx, QWidget* parent = nullptr);
    ~WorkRule() override;

private:
    void Command1_Click(int index);

    Context& ctx_;
    QCheckBox* check_ = nullptr;
    QComboBox* combo_ = nullptr;
    // Text1(0), (1), (2), (3) and (5): there is no Text1(4).
    std::array<QLineEdit*, 5> limits_{};
};

}  // namespace qv
