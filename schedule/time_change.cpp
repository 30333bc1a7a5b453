/*
 * Edits the start and end of one scheduled shift while keeping the employee's hours and the day's
 * coverage in step. The constructor picks the grid's current cell and subtracts its shift from
 * both totals; after that accept() writes a new shift or giveBack() adds the old one back. The
 * open_ flag lets only one of these happen. The cell itself stays untouched until accept(), so
 * giveBack() can work out from it what to add.
 */
#include "schedule/time_change.h"

#include "model/format.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kLastSlot = 48;

// Shifts 1 to 3 have a Coverage entry, at index shift - 1; a cell with another number counts in
// the hours only.
bool Counted(int shift) {
    return shift >= 1 && shift <= 3;
}

}  // namespace

TimeChange::TimeChange(Context& ctx) : ctx_(ctx) {
    const Tables& t = ctx.t;
    const int row = ctx.grid.currentRow;
    const int col = ctx.grid.currentCol;
    if (!IsEmployeeDayCell(ctx, row, col))
        return;
    const int e = row - t.FirstEmpRow;
    // A negative e would become a huge number in the cast, so the test covers both ends.
    if (static_cast<size_t>(e) >= t.Sched.size() || static_cast<size_t>(e) >= t.EmpHours.size())
        return;
    e_ = e;
    d_ = col - 1;
    open_ = true;

    // A cell without its flag was never added into the totals.
    const ShiftCell& cell = t.Sched[static_cast<size_t>(e_)][static_cast<size_t>(d_)];
    if (cell.flag == 0)
        return;
    ctx.t.EmpHours[static_cast<size_t>(e_)] -= static_cast<float>(ShiftLength(cell.start, cell.end));
    if (Counted(cell.shift))
        --ctx.t.Coverage[static_cast<size_t>(d_)][static_cast<size_t>(cell.shift - 1)];
}

TimeChange::~TimeChange() {
    if (open_)
        giveBack();
}

int TimeChange::startIndex() const {
    if (!valid())
        return 0;
    return std::clamp<int>(ctx_.t.Sched[static_cast<size_t>(e_)][static_cast<size_t>(d_)].start, 0,
                           kLastSlot);
}

int TimeChange::endIndex() const {
    if (!valid())
        return 0;
    return std::clamp<int>(ctx_.t.Sched[static_cast<size_t>(e_)][static_cast<size_t>(d_)].end, 0, kLastSlot);
}

std::array<QString, 49> TimeChange::ListTexts() {
    return SlotTexts();
}

std::optional<QString> TimeChange::Refusal(int startSlot, int endSlot) {
    if (endSlot > startSlot)
        return std::nullopt;
    return QStringLiteral("The shift must end after it starts.\rChoose a To time later than the From time.");
}

bool TimeChange::accept(int startSlot, int endSlot) {
    if (!open_)
        return true;
    // Clamping comes before the check, so 50 to 60 becomes 48 to 48 and is refused, while 47 to 60
    // becomes 47 to 48 and passes.
    startSlot = std::clamp(startSlot, 0, kLastSlot);
    endSlot = std::clamp(endSlot, 0, kLastSlot);
    if (Refusal(startSlot, endSlot))
        return false;
    // Closed before the cell changes, or the destructor would add the new shift's hours a second
    // time.
    open_ = false;

    ScheduleGrid& grid = ctx_.grid;
    // Put back below, so the current cell is the same afterwards whatever the calls between do to
    // it.
    const int row = grid.currentRow;
    const int col = grid.currentCol;

    // The load already took the old shift out of the totals, so the cell is
    // simply overwritten.
    AddShift(ctx_.t, e_, d_, startSlot, endSlot, FitShift(ctx_.t, d_, startSlot));
    grid.setText(ctx_.t.FirstEmpRow + e_, d_ + 1, SlotText(startSlot) + QLatin1Char('-') + SlotText(endSlot));
    RecalcTotals(ctx_);
    grid.currentRow = row;
    grid.currentCol = col;
    UpdateEditCommands(ctx_);
    return true;
}

void TimeChange::cancel() {
    if (!open_)
        return;
    open_ = false;
    giveBack();
}

void TimeChange::giveBack() {
    open_ = false;
    const ShiftCell& cell = ctx_.t.Sched[static_cast<size_t>(e_)][static_cast<size_t>(d_)];
    if (cell.flag == 0)
        return;
    ctx_.t.EmpHours[static_cast<size_t>(e_)] += static_cast<float>(ShiftLength(cell.start, cell.end));
    if (Counted(cell.shift))
        ++ctx_.t.Coverage[static_cast<size_t>(d_)][static_cast<size_t>(cell.shift - 1)];
}

}  // namespace qv
