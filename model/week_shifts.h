#pragma once

namespace qv {

// The week's shifts as requirements and coverage count them: three a day,
// day d's shift s at d * kShiftsADay + s.
inline constexpr int kShiftsADay = 3;
inline constexpr int kWeekShifts = 7 * kShiftsADay;

}  // namespace qv
