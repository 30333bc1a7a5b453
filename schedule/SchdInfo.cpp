#include "schedule/SchdInfo.h"

#include "shell/context.h"

namespace qv {

SchdInfo::SchdInfo(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("SchdInfo"));
    setWindowTitle(QStringLiteral("Schedule Information"));
}

SchdInfo::~SchdInfo() = default;

}  // namespace qv
