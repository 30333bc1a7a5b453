#pragma once

#include <QDialog>

namespace qv {

struct Context;

// The Change Times dialog: edits the shift of the grid's current cell.
class TimeChng final : public QDialog {
    Q_OBJECT
public:
    explicit TimeChng(Context& ctx, QWidget* parent = nullptr);
    ~TimeChng() override;

private:
    Context& ctx_;
};

}  // namespace qv
