/*
 * Sizes and heads the grid at load, and hands double-clicks on employee day cells to the callback.
 */
#include "schedule/grid_window.h"

#include "model/tables.h"
#include "program/context.h"
#include "program/schedule_grid.h"
#include "schedule/grid_build.h"

namespace qv {

void ScheduleWindowLoad(Context& ctx) {
    SizeGridForWeek(ctx);
    // ShowHeadings writes nothing into a grid without rows.
    if (ctx.grid.rowCount() < 1)
        ctx.grid.setRowCount(1);
    ShowHeadings(ctx);
}

void GridDoubleClick(Context& ctx, const std::function<void()>& changeTimes) {
    if (changeTimes && IsEmployeeDayCell(ctx, ctx.grid.currentRow, ctx.grid.currentCol))
        changeTimes();
    MarkWeekChanged(ctx.t);
}

}  // namespace qv
