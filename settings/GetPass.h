#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qv {

struct Context;
class PasswordTries;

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
    // Disables OK until the wait tries asks for has passed.
    void startWait();
    void showWait();

    Context& ctx_;
    PasswordTries& tries_;
    QLineEdit* text_ = nullptr;
    QLabel* wait_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer* tick_ = nullptr;
    qint64 waitUntil_ = 0;
};

}  // namespace qv
