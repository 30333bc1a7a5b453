#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

namespace qv {

struct Context;

// Shift Requirements: the employees one department needs for each day and
// shift, stored on OK.
class Shiftreq final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 2;

    Shiftreq(Context& ctx, int dept, QWidget* parent = nullptr);
    ~Shiftreq() override;

private:
    void Command1_Click(int index);

    Context& ctx_;
    int dept_;
    // Text1(day x 3 + shift).
    std::array<QLineEdit*, 21> text_{};
};

}  // namespace qv
