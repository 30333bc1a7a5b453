#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv {

struct Context;
class PasswordTries;
class PasswordWait;

// The start-up password prompt: OK lets the program start once the typed
// text is the password; Cancel ends the program. Tries are not limited, but
// after a wrong one OK waits as tries asks, counting the seconds down while
// the dialog stays usable.
class GetPass final : public QDialog {
    Q_OBJECT
public:
    GetPass(Context& ctx, PasswordTries& tries, QWidget* parent = nullptr);
    ~GetPass() override;

    void reject() override;

    static constexpr int kHelpTopic = 55;

private:
    void Command1_Click(int index);

    Context& ctx_;
    PasswordTries& tries_;
    QLineEdit* text_ = nullptr;
    QPushButton* ok_ = nullptr;
    PasswordWait* wait_ = nullptr;
};

}  // namespace qv
