#pragma once

#include "schedule/schedule_info.h"

#include <QDate>
#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;

namespace qv {

struct Context;

// The Schedule Information dialog: department and starting date of a new
// week, which it creates on OK.
class SchdInfo final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens: New Schedule's.
    static constexpr int kHelpTopic = 76;

    explicit SchdInfo(Context& ctx, QWidget* parent = nullptr);
    // The date fields start from today; tests fix the day.
    SchdInfo(Context& ctx, const QDate& today, QWidget* parent = nullptr);
    ~SchdInfo() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click(int index);
    void Spin1_SpinUp();
    void Spin1_SpinDown();
    void showField(int field);

    Context& ctx_;
    ScheduleInfo info_;
    QComboBox* combo_ = nullptr;
    std::array<QLineEdit*, 3> text_{};
};

}  // namespace qv
