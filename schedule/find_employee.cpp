/*
 * Searches the name column as a ring, so passing the last hit as afterRow steps through the
 * matches.
 */
#include "schedule/find_employee.h"

#include "model/tables.h"
#include "program/context.h"
#include "program/schedule_grid.h"

#include <algorithm>

namespace qv {

int FindEmployeeRow(const Context& ctx, const QString& text, int afterRow) {
    const QString wanted = text.simplified();
    const int first = ctx.t.FirstEmpRow;
    const int count = std::min(ctx.t.SchedEmpCount, ctx.grid.rowCount() - first);
    if (wanted.isEmpty() || count <= 0)
        return -1;
    // With FirstEmpRow 4, five employees and afterRow 8, start is 5, which wraps to row 4; row 8
    // comes last.
    const int start = std::clamp(afterRow - first + 1, 0, count);
    for (int i = 0; i < count; ++i) {
        const int row = first + (start + i) % count;
        if (ctx.grid.text(row, 0).contains(wanted, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

}  // namespace qv
