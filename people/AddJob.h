#pragma once

#include <QDialog>

class QLineEdit;

namespace qv {

struct Context;

// Add Department: asks for the name of a new department and adds it on OK.
class AddJob final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 2;

    explicit AddJob(Context& ctx, QWidget* parent = nullptr);
    ~AddJob() override;

private:
    void Command1_Click(int index);

    Context& ctx_;
    QLineEdit* text_ = nullptr;
};

}  // namespace qv
