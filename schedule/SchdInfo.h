#pragma once

#include <QDialog>

namespace qv {

struct Context;

// The Schedule Information dialog: department and starting date of a new
// week, which it creates on OK.
class SchdInfo final : public QDialog {
    Q_OBJECT
public:
    explicit SchdInfo(Context& ctx, QWidget* parent = nullptr);
    ~SchdInfo() override;

private:
    Context& ctx_;
};

}  // namespace qv
