/*
 * Captures the open week before and after a change and turns the two captures into a step that can
 * be undone and redone. CaptureWeek copies the tables and the day cells' texts into a WeekState;
 * WeekChange compares two states and keeps either the rows that differ or both states whole. Undo
 * and redo share apply, which writes single rows back with PutRow or remakes the week with
 * Rebuild, then has the totals calculated again from the restored tables.
 */
#include "schedule/week_history.h"

#include "model/format.h"
#include "program/context.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace qv {

namespace {
constexpr int kMaxSteps = 100;
// What the history of one week may keep at most, whole-week changes counted.
constexpr std::size_t kHistoryBudget = std::size_t{256} << 20;

// The smallest of the stored count and the three array sizes, so an index below it fits them all;
// a negative count gives 0.
int RowsOf(const Tables& t) {
    return static_cast<int>(std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(),
                                      t.Sched.size(), t.EmpHours.size()}));
}

template <class T>
void Put(std::vector<T>& v, size_t i, const T& value) {
    if (v.size() <= i)
        v.resize(i + 1);
    v[i] = value;
}

// The row's stored part and its day cells' texts back into the tables and
// the grid; the totals are the caller's.
void PutRow(Context& ctx, int e, const WeekRow& row) {
    Tables& t = ctx.t;
    const auto i = static_cast<size_t>(e);
    // Sched and EmpHours are not grown here, so e must lie within them: apply checks it with
    // RowsOf and Rebuild sizes the arrays first. The availability arrays may be shorter and go
    // through Put.
    t.Sched[i] = row.cells;
    t.EmpHours[i] = row.hours;
    Put(t.AvailFlag, i, row.availFlag);
    Put(t.AvailStart, i, row.availStart);
    Put(t.AvailEnd, i, row.availEnd);
    for (int d = 0; d < 7; ++d)
        ctx.grid.setText(t.FirstEmpRow + e, ScheduleGrid::kFirstDayCol + d,
                         row.texts[static_cast<size_t>(d)]);
    NoteUnavailableDays(ctx, e);
}

void Recount(Tables& t) {
    for (auto& day : t.Coverage)
        day.fill(0);
    RecountCoverage(t);
}

std::size_t RowBytes(const WeekRow& r) {
    // sizeof already covers the seven QString objects; their characters are added, allocation
    // overhead is not.
    std::size_t n = sizeof(WeekRow);
    for (const QString& s : r.texts)
        n += static_cast<std::size_t>(s.size()) * sizeof(QChar);
    return n;
}

std::size_t StateBytes(const WeekState& s) {
    std::size_t n = sizeof(WeekState);
    for (const WeekRow& r : s.rows)
        n += RowBytes(r);
    return n;
}

// The whole week from a state: the rows' employees as the employee table
// has them now (as opening the week would), then every row as it was.
void Rebuild(Context& ctx, const WeekState& s) {
    Tables& t = ctx.t;
    std::unordered_map<std::int16_t, size_t> entryOfId;
    entryOfId.reserve(t.EmpTable.size());
    for (size_t k = 0; k < t.EmpTable.size(); ++k)
        entryOfId.try_emplace(t.EmpTable[k].empId, k);

    const int n = static_cast<int>(s.rows.size());
    t.WeekStart = s.weekStart;
    t.SchedDept = s.dept;
    t.ShiftReq = s.shiftReq;
    t.SchedEmpCount = n;
    const auto rows = static_cast<size_t>(n);
    t.SchedEmp.assign(rows, EmployeeRecord{});
    t.Sched.assign(rows, WeekCells{});
    t.EmpHours.assign(rows, 0.0f);
    t.AvailFlag.assign(rows, WeekInts{});
    t.AvailStart.assign(rows, WeekInts{});
    t.AvailEnd.assign(rows, WeekInts{});
    // An employee no longer in the table leaves an empty record in the row, while its shifts,
    // hours and texts still come back below.
    for (size_t e = 0; e < rows; ++e) {
        const auto found = entryOfId.find(s.rows[e].empId);
        if (found != entryOfId.end())
            t.SchedEmp[e] = t.EmpTable[found->second];
    }

    SizeGridForWeek(ctx);
    // The grid is cleared before labels, names and rows are written, as clearing later would wipe
    // them. Coverage is recounted once the last row is back.
    ClearGrid(ctx);
    ShowRowLabels(ctx);
    ShowWeekDates(ctx);
    ShowEmployeeNames(ctx);
    for (int e = 0; e < n; ++e)
        PutRow(ctx, e, s.rows[static_cast<size_t>(e)]);
    ShowRequirements(ctx);
    Recount(t);
    ShowEmployeeTerms(ctx);
}

}  // namespace

bool WeekState::sameLayout(const WeekState& other) const {
    if (weekStart != other.weekStart || dept != other.dept || shiftReq != other.shiftReq ||
        rows.size() != other.rows.size())
        return false;
    for (size_t e = 0; e < rows.size(); ++e) {
        if (rows[e].empId != other.rows[e].empId)
            return false;
    }
    return true;
}

WeekState CaptureWeek(const Context& ctx) {
    const Tables& t = ctx.t;
    WeekState s;
    s.weekStart = t.WeekStart;
    s.dept = t.SchedDept;
    s.shiftReq = t.ShiftReq;
    s.shortMarked = t.MarkShortCoverage;
    const int n = RowsOf(t);
    s.rows.resize(static_cast<size_t>(n));
    for (int e = 0; e < n; ++e) {
        const auto i = static_cast<size_t>(e);
        WeekRow& r = s.rows[i];
        r.empId = t.SchedEmp[i].empId;
        r.cells = t.Sched[i];
        r.hours = t.EmpHours[i];
        // A row beyond the end of an availability array keeps the zeros of a new WeekRow.
        if (i < t.AvailFlag.size())
            r.availFlag = t.AvailFlag[i];
        if (i < t.AvailStart.size())
            r.availStart = t.AvailStart[i];
        if (i < t.AvailEnd.size())
            r.availEnd = t.AvailEnd[i];
        for (int d = 0; d < 7; ++d)
            r.texts[static_cast<size_t>(d)] =
                ctx.grid.text(t.FirstEmpRow + e, ScheduleGrid::kFirstDayCol + d);
    }
    return s;
}

WeekChange::WeekChange(WeekState before, WeekState after)
    : markedBefore_(before.shortMarked), markedAfter_(after.shortMarked) {
    if (!before.sameLayout(after)) {
        whole_ = true;
        before_ = std::move(before);
        after_ = std::move(after);
        return;
    }
    // sameLayout has made sure that both states have equally many rows with the same ids, so one
    // index serves both. Each row is compared before it is moved from.
    for (size_t e = 0; e < before.rows.size(); ++e) {
        if (!(before.rows[e] == after.rows[e]))
            rows_.push_back({static_cast<int>(e), std::move(before.rows[e]), std::move(after.rows[e])});
    }
}

std::size_t WeekChange::bytes() const {
    std::size_t n = sizeof(WeekChange);
    if (whole_)
        n += StateBytes(before_) + StateBytes(after_);
    for (const RowChange& r : rows_)
        n += sizeof(int) + RowBytes(r.before) + RowBytes(r.after);
    return n;
}

void WeekChange::apply(Context& ctx, bool forward) const {
    // The current cell is put back after the block below, when the batch has already been
    // destroyed.
    const int row = ctx.grid.currentRow;
    const int col = ctx.grid.currentCol;
    {
        // A whole week is written in one go; a few rows cell by cell.
        std::optional<ScheduleGrid::Batch> batch;
        if (whole_)
            batch.emplace(ctx.grid);
        if (whole_) {
            Rebuild(ctx, forward ? after_ : before_);
        } else {
            for (const RowChange& r : rows_) {
                if (r.row < RowsOf(ctx.t))
                    PutRow(ctx, r.row, forward ? r.after : r.before);
            }
            Recount(ctx.t);
        }
        ctx.t.MarkShortCoverage = forward ? markedAfter_ : markedBefore_;
        RecalcTotals(ctx);
    }
    ctx.grid.currentRow = row;
    ctx.grid.currentCol = col;
}

// The budget is 268435456 bytes, so 100 steps are kept while one costs at most 2684354 bytes;
// above that the count falls, but never below 10. Each row is reckoned with 12 characters for each
// of its seven texts. Counting at least one row avoids a division by zero.
int HistoryLimit(int rows) {
    // A whole-week change keeps the week twice.
    const std::size_t perStep =
        2 * (sizeof(WeekRow) + 7 * 12 * sizeof(QChar)) * static_cast<std::size_t>(std::max(rows, 1));
    return static_cast<int>(std::clamp<std::size_t>(kHistoryBudget / perStep, 10, kMaxSteps));
}

}  // namespace qv
