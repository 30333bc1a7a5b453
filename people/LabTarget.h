#pragma once

#include <QDialog>

class QLineEdit;

namespace qv {

struct Context;

// A department's target labour percentage, kept on OK; empty is none.
class LabTarget final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 131;

    LabTarget(Context& ctx, int dept, QWidget* parent = nullptr);
    ~LabTarget() override;

    // False, said, when the target cannot be read.
    bool ready() const { return ready_; }

private:
    void Command1_Click(int index);

    Context& ctx_;
    int dept_;
    QLineEdit* percent_ = nullptr;
    bool ready_ = false;
};

}  // namespace qv
