#pragma once

#include "reports/printer.h"

#include <functional>

namespace qv {

struct Context;
struct Tables;
class Regional;

// The week of each employee on a page of his own, to hand out or pin up:
// his name, the department and the week, then every day with its date, his
// shift and its hours, and his hours of the week. Wages stay off the page.
// A week without employees prints its heading alone. Stops early, at a
// page's end, when progress says so.
void LayoutEmployeeSchedules(
    const Tables& t, const Regional& regional, PrintTarget& target,
    const std::function<bool(int)>& progress = [](int) { return true; });
void PrintEmployeeSchedules(Context& ctx, Printer& printer);

}  // namespace qv
