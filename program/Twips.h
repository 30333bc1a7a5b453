#pragma once

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cmath>

namespace qv {

// The windows are laid out in twips, 15 to a pixel with the small system
// font they were drawn for. A larger font widens everything alike, so that
// the longest shift text still fits a day column of the schedule grid.
inline double TwipScale(const QFontMetrics& fm) {
    constexpr double kDayColumn = 1300.0 / 15.0;
    return std::max(1.0, (fm.horizontalAdvance(QStringLiteral("12:30p-12:30p")) + 12) / kDayColumn);
}

inline int TwipsToPixels(int twips, double scale) {
    return static_cast<int>(std::lround(twips / 15.0 * scale));
}

}  // namespace qv
