#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

namespace qv {

struct Context;

// The Set Password dialog: sets, changes or removes the password. With a
// password set, the old one must be typed first.
class SetPas final : public QDialog {
    Q_OBJECT
public:
    SetPas(Context& ctx, bool passwordSet, QWidget* parent = nullptr);
    ~SetPas() override;

    void reject() override;

    static constexpr int kHelpTopic = 55;

private:
    void Command1_Click(int index);
    void clearBoxes();

    Context& ctx_;
    bool passwordSet_;
    std::array<QLineEdit*, 3> text_{};
};

// Opens SetPas modally, the old password enabled when one is set (or when
// that cannot be read: a damaged file never drops the check).
void SetPasswordDialog(Context& ctx, QWidget* parent);

}  // namespace qv
