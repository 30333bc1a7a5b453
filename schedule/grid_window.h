#pragma once

#include <functional>

namespace qv {

struct Context;

// The schedule window's load: the grid gets its rows for the open week and
// the headings of row 0.
void ScheduleWindowLoad(Context& ctx);

// A double-click anywhere in the grid. On a day cell of an employee row
// (the current cell) changeTimes runs first, which shows the Change Times
// dialog; the week counts as changed afterwards in every case.
void GridDoubleClick(Context& ctx, const std::function<void()>& changeTimes);

}  // namespace qv
