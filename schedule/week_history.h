#pragma once

#include "model/tables.h"
#include "model/week_shifts.h"

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace qv {

struct Context;

// One employee row of the open week as a change can leave it: whose row it
// is, the shifts, the hours, the day's availability and the day cells' texts
// (kept, not derived: a pasted cell shows the clipboard's text).
struct WeekRow {
    std::int16_t empId = 0;
    WeekCells cells{};
    float hours = 0;
    WeekInts availFlag{};
    WeekInts availStart{};
    WeekInts availEnd{};
    std::array<QString, 7> texts;
    bool operator==(const WeekRow&) const = default;
};

// The open week as the grid shows it, to the extent that its changes can
// alter it. Everything else the grid shows (names, terms, totals, coverage)
// follows from it.
struct WeekState {
    QString weekStart;
    std::int16_t dept = 0;
    std::array<QString, kWeekShifts> shiftReq;
    std::vector<WeekRow> rows;
    // The week was filled automatically: its shortage is marked and summed up.
    bool shortMarked = false;

    // Same rows in the same order for the same week: a change between two
    // such states touched rows, not the week's layout.
    bool sameLayout(const WeekState& other) const;
};

WeekState CaptureWeek(const Context& ctx);

// What a change did to the open week, kept as small as it allows: the rows
// it changed before and after, or both whole states when it rebuilt the
// week (new row order, another date or department).
class WeekChange {
public:
    WeekChange(WeekState before, WeekState after);

    // True when the change left the week as it was.
    bool empty() const { return !whole_ && rows_.empty(); }
    void undo(Context& ctx) const { apply(ctx, false); }
    void redo(Context& ctx) const { apply(ctx, true); }
    // About how much memory the change keeps.
    std::size_t bytes() const;

private:
    struct RowChange {
        int row;
        WeekRow before;
        WeekRow after;
    };
    void apply(Context& ctx, bool forward) const;

    bool whole_ = false;
    bool markedBefore_ = false;
    bool markedAfter_ = false;
    WeekState before_;  // whole changes only
    WeekState after_;
    std::vector<RowChange> rows_;
};

// How many steps the history keeps for a week of this many rows: 100, fewer
// for weeks so large that 100 whole-week changes would not fit in memory.
int HistoryLimit(int rows);

}  // namespace qv
