#pragma once

#include <QDialog>

class QLineEdit;

namespace qv {

struct Context;

// Edit > Find Employee: a name, or part of one; OK finds the next employee
// of the week whose name holds it, and stays open with a message when none
// does.
class FindEmp final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens: the menu item's.
    static constexpr int kHelpTopic = 81;

    explicit FindEmp(Context& ctx, QWidget* parent = nullptr);

    // The grid row found by OK.
    int foundRow() const { return found_; }
    // The text asked for, offered again the next time.
    QString text() const;
    void setText(const QString& text);

private:
    void Command1_Click(int index);

    Context& ctx_;
    QLineEdit* text_ = nullptr;
    int found_ = -1;
};

}  // namespace qv
