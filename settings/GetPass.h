#pragma once

#include <QDialog>

class QLineEdit;

namespace qv {

struct Context;

// The start-up password prompt: OK lets the program start once the typed
// text is the password (tries are not limited); Cancel ends the program.
class GetPass final : public QDialog {
    Q_OBJECT
public:
    explicit GetPass(Context& ctx, QWidget* parent = nullptr);
    ~GetPass() override;

    void reject() override;

    static constexpr int kHelpTopic = 55;

private:
    void Command1_Click(int index);

    Context& ctx_;
    QLineEdit* text_ = nullptr;
};

}  // namespace qv
