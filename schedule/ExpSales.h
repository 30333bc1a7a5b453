#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

namespace qv {

struct Context;

// Expected Sales: the open week's seven amounts of its department, kept on
// OK; an empty field is a day without expected sales.
class ExpSales final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 131;

    explicit ExpSales(Context& ctx, QWidget* parent = nullptr);
    ~ExpSales() override;

    // False, said, when the week has no sales to enter (no open week, a
    // database that cannot be read).
    bool ready() const { return ready_; }

private:
    void Command1_Click(int index);

    Context& ctx_;
    std::array<QLineEdit*, 7> amounts_{};
    bool ready_ = false;
};

}  // namespace qv
