#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace qv {

class Clock;
struct Context;
class PasswordTries;
class PasswordWait;

// The Set Password dialog: sets, changes or removes the password. With a
// password set, the old one must be typed first, and a wrong one holds OK
// back as tries asks, as at start-up.
class SetPas final : public QDialog {
    Q_OBJECT
public:
    // tries is needed only with a password set.
    SetPas(Context& ctx, bool passwordSet, PasswordTries* tries, QWidget* parent = nullptr);
    ~SetPas() override;

    void reject() override;

    static constexpr int kHelpTopic = 55;

private:
    void Command1_Click(int index);
    void clearBoxes();

    Context& ctx_;
    bool passwordSet_;
    PasswordTries* tries_;
    std::array<QLineEdit*, 3> text_{};
    QPushButton* ok_ = nullptr;
    PasswordWait* wait_ = nullptr;
};

// Opens SetPas modally, the old password enabled when one is set (or when
// that cannot be read: a damaged file never drops the check). Wrong old
// passwords wait on clock (the system's when none is given).
void SetPasswordDialog(Context& ctx, QWidget* parent, Clock* clock = nullptr);

}  // namespace qv
