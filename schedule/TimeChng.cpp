#include "schedule/TimeChng.h"

#include "shell/context.h"

namespace qv {

TimeChng::TimeChng(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TimeChng"));
    setWindowTitle(QStringLiteral("Change Times"));
}

TimeChng::~TimeChng() = default;

}  // namespace qv
