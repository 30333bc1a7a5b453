/*
 * Works out the figures of the open week from its tables: hours, pay, coverage per day and shift,
 * and what is over budget, in overtime or short of heads. AddShift and RemoveShift keep EmpHours
 * and Coverage in step with each cell they change, and RecalcTotals then turns those running
 * figures into pay and writes them to the grid and the status panel. It reads hours and coverage
 * as they stand and does not rebuild them from the cells. The texts for warnings and summaries
 * take WeekPay from the tables, so they are right only after RecalcTotals has summed it.
 */
#include "schedule/calc.h"

#include "model/format.h"
#include "model/number_text.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/schedule_grid.h"
#include "program/status_panel.h"
#include "schedule/grid_build.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace qv {

namespace {

constexpr int kCoverageRow = 3;
constexpr int kVariance = 2;
// A requirement that no week of a 16-bit employee count can reach.
constexpr double kMostHeads = 1 << 20;

// Shift numbers are 1 to 3 while Coverage is indexed from 0, so this test has to pass before shift
// - 1 is used as an index. Number 0 marks a shift that fits none of the three: it has hours but no
// coverage.
bool Counted(int shift) {
    return shift >= 1 && shift <= 3;
}

// Checks against the size of Sched only. EmpHours may have fewer rows, which is why callers test
// its size separately.
bool ValidCell(const Tables& t, int e, int d) {
    return e >= 0 && static_cast<size_t>(e) < t.Sched.size() && d >= 0 && d < 7;
}

QString ShiftName(size_t s) {
    switch (s) {
        case 0:
            return QStringLiteral("1st Shift");
        case 1:
            return QStringLiteral("2nd Shift");
        default:
            return QStringLiteral("3rd Shift");
    }
}

// "Short: 1st Shift 1 of 3, 3rd Shift 0 of 1" for the day's coverage cell;
// empty when none is short.
QString ShortShifts(const Tables& t, int day) {
    QStringList shifts;
    for (size_t s = 0; s < 3; ++s) {
        const int need = RequiredHeads(t, static_cast<size_t>(day) * 3 + s);
        const int have = t.Coverage[static_cast<size_t>(day)][s];
        if (have < need)
            shifts << QStringLiteral("%1 %2 of %3").arg(ShiftName(s)).arg(have).arg(need);
    }
    return shifts.isEmpty() ? QString() : QStringLiteral("Short: ") + shifts.join(QStringLiteral(", "));
}

// Over by a cent at least: a sum of wages a hair above the budget shows a
// variance of $0.00 and is not over it.
bool OverBudget(double pay, double budget) {
    // With a budget of 1000, a pay of 1000.004 rounds to 100000 cents and is not over, while
    // 1000.01 gives 100001 and is.
    return std::round(pay * 100) > std::round(budget * 100);
}

// "44.5 hours, 4.5 over 40"
QString OvertimeHours(double hours, const Regional& regional) {
    return QStringLiteral("%1 hours, %2 over %3")
        .arg(regional.plainNumber(static_cast<float>(hours)),
             regional.plainNumber(static_cast<float>(hours - kOvertimeHours)),
             regional.plainNumber(static_cast<float>(kOvertimeHours)));
}

// The texts of one totals pass by the value they show. A large week has
// few distinct hours and pays (half hours, a handful of wages), and each
// text is a locale's number conversion; rows showing the same value share it.
template <class Value>
class TextMemo {
public:
    // make runs only for the first row with a given value, so its text may depend on that value
    // alone, not on the row. References stay good while the map grows, since unordered_map does
    // not move its elements.
    template <class Make>
    const QString& get(Value v, Make make) {
        auto found = texts_.find(v);
        if (found == texts_.end())
            found = texts_.emplace(v, make(v)).first;
        return found->second;
    }

private:
    std::unordered_map<Value, QString> texts_;
};

}  // namespace

// Slots are half hours: from slot 16 to slot 32 is 8 hours.
double ShiftLength(int startSlot, int endSlot) {
    return (endSlot - startSlot) * 0.5;
}

double Pay(double hours, const EmployeeRecord& e) {
    const double w = e.wage;
    // The hours above 40 are already in hours once, so only the extra half is added: 44.5 hours at
    // a wage of 10 pay (44.5 + 2.25) x 10 = 467.50.
    if (e.hourly != 0)
        return hours > 40 ? (hours + (hours - 40) * 0.5) * w : hours * w;
    return hours > 0 ? w : 0;
}

void RecalcTotals(Context& ctx) {
    Tables& t = ctx.t;
    ScheduleGrid& grid = ctx.grid;
    const Regional& regional = ctx.regional;
    auto& cache = ctx.totals.rows;

    // A negative count is raised to 0 before the cast, which would otherwise make it a huge size.
    // The smallest of the three then bounds each index used in the loop.
    const size_t n =
        std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(), t.EmpHours.size()});
    cache.resize(n);

    // Every pay is recomputed, but only rows whose figures differ from what
    // was last written are formatted again: one edit must not cost a rewrite
    // of every row of a large week.
    t.WeekPay = 0;
    // One memo for each kind of text, because the same number reads differently as hours, as a
    // note and as money.
    TextMemo<float> hoursTexts;
    TextMemo<double> overtimeNotes;
    TextMemo<double> payTexts;
    for (size_t e = 0; e < n; ++e) {
        const double h = t.EmpHours[e];
        const double pay = Pay(h, t.SchedEmp[e]);
        t.WeekPay += pay;

        const int row = t.FirstEmpRow + static_cast<int>(e);
        TotalsCache::Row& shown = cache[e];
        // Exact comparison is enough here: the same hours and wage give the same doubles again.
        // The test for an empty cell catches a grid that was cleared or rebuilt since, where the
        // cached figures still match but nothing is displayed.
        if (shown.shown && shown.hours == h && shown.pay == pay &&
            !grid.text(row, ScheduleGrid::kHoursCol).isEmpty())
            continue;
        grid.setText(row, ScheduleGrid::kHoursCol,
                     hoursTexts.get(t.EmpHours[e], [&](float v) { return regional.plainNumber(v); }));
        grid.setMark(row, ScheduleGrid::kHoursCol,
                     overtimeNotes.get(h, [&](double v) { return OvertimeNote(v, regional); }));
        grid.setText(row, ScheduleGrid::kPayCol,
                     payTexts.get(pay, [&](double v) { return regional.money(v); }));
        // A row the grid does not have yet is not counted as shown, so the next pass writes it
        // even if its figures are the same.
        shown = {h, pay, row < grid.rowCount()};
    }

    // From here on WeekPay is complete; the variance, its mark and the shortage summary below
    // depend on that.
    const double budget = WeekBudget(t);
    grid.setSummary(0, regional.money(budget));
    grid.setSummary(1, regional.money(t.WeekPay));
    grid.setSummary(kVariance, regional.money(t.WeekPay - budget));
    grid.setSummaryMark(kVariance, OverBudgetNote(t.WeekPay, budget, regional));

    // Column 0 is not a day, so day d stands in column d + 1.
    for (int d = 0; d < 7; ++d) {
        grid.setText(kCoverageRow, d + 1, CoverageText(t, d));
        grid.setMark(kCoverageRow, d + 1, t.MarkShortCoverage ? ShortShifts(t, d) : QString());
    }

    // The panel is written after every change while the week is marked (a
    // printout's "Ready" may have replaced the summary since), and once more
    // when it no longer is, so that it never keeps figures of another week.
    bool& summaryShown = ctx.totals.summaryShown;
    if (t.MarkShortCoverage) {
        ctx.status.setText(ShortageSummary(t, regional));
        summaryShown = true;
    } else if (summaryShown) {
        ctx.status.setText(QStringLiteral("Ready"));
        summaryShown = false;
    }
}

double WeekBudget(const Tables& t) {
    return t.SchedDept >= 0 && static_cast<size_t>(t.SchedDept) < t.DeptBudgets.size()
               ? t.DeptBudgets[static_cast<size_t>(t.SchedDept)]
               : 0.0;
}

int RequiredHeads(const Tables& t, size_t k) {
    const double req = LeadingNumber(t.ShiftReq[k]);
    // Written as a negation so that a NaN also counts as no requirement, along with zero and
    // negative numbers.
    if (!(req > 0))
        return 0;
    // The cap is applied before the cast, since converting a double too large for int is
    // undefined.
    return static_cast<int>(std::ceil(std::min(req, kMostHeads)));
}

// Names the first four short shifts in order of day and shift and only counts the others, but the
// number of heads covers them all. With five shifts short by 2 each, it says 10 heads, lists four
// shifts and ends with "and in 1 more shift".
QString ShortageSummary(const Tables& t, const Regional& regional) {
    constexpr int kListed = 4;
    int missing = 0;
    QStringList where;
    int unlisted = 0;
    for (size_t d = 0; d < 7; ++d) {
        for (size_t s = 0; s < 3; ++s) {
            const int need = RequiredHeads(t, d * 3 + s) - t.Coverage[d][s];
            // A shift with more heads than it needs is skipped, so a surplus does not offset a
            // shortage elsewhere.
            if (need <= 0)
                continue;
            missing += need;
            if (where.size() < kListed)
                where << GridHeading(static_cast<int>(d) + 1) + QLatin1Char(' ') + ShiftName(s) +
                             QLatin1Char(' ') + QString::number(need);
            else
                ++unlisted;
        }
    }
    QString text;
    if (missing == 0) {
        text = QStringLiteral("Every required head is filled.");
    } else {
        text = QStringLiteral("%1 %2 short: %3")
                   .arg(missing)
                   .arg(missing == 1 ? QStringLiteral("head") : QStringLiteral("heads"),
                        where.join(QStringLiteral(", ")));
        if (unlisted > 0)
            text += QStringLiteral(" and in %1 more %2")
                        .arg(unlisted)
                        .arg(unlisted == 1 ? QStringLiteral("shift") : QStringLiteral("shifts"));
        text += QLatin1Char('.');
    }
    const double budget = WeekBudget(t);
    text += QStringLiteral("  Pay %1 against a budget of %2")
                .arg(regional.money(t.WeekPay), regional.money(budget));
    text += OverBudget(t.WeekPay, budget) ? QStringLiteral(", over budget.") : QStringLiteral(".");
    return text;
}

QString OvertimeNote(double hours, const Regional& regional) {
    if (!(hours > kOvertimeHours))
        return {};
    return QStringLiteral("Overtime: ") + OvertimeHours(hours, regional);
}

QString OverBudgetNote(double pay, double budget, const Regional& regional) {
    if (!OverBudget(pay, budget))
        return {};
    return QStringLiteral("Over budget by %1").arg(regional.money(pay - budget));
}

// Relies on WeekPay and EmpHours being current. Overtime is reported for salaried employees too,
// although it does not raise their pay.
QStringList WeekWarnings(const Tables& t, const Regional& regional) {
    QStringList lines;
    if (const QString over = OverBudgetNote(t.WeekPay, WeekBudget(t), regional); !over.isEmpty())
        lines << over + QLatin1Char('.');
    const size_t n =
        std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(), t.EmpHours.size()});
    for (size_t e = 0; e < n; ++e) {
        if (t.EmpHours[e] > kOvertimeHours)
            lines << QStringLiteral("Overtime: %1 (%2).")
                         .arg(GridName(t.SchedEmp[e], t.SchedDept).trimmed(),
                              OvertimeHours(t.EmpHours[e], regional));
    }
    return lines;
}

QString CoverageText(const Tables& t, int day) {
    const auto& c = t.Coverage[static_cast<size_t>(day)];
    QString text = QStringLiteral(" ");
    for (size_t s = 0; s < 3; ++s) {
        if (s > 0)
            text += QStringLiteral(" /");
        text += NumberForm(c[s]);
        // Compares with the requirement as written rather than rounded up. For whole counts the
        // outcome is the same: against "2.5", a count of 2 is marked and 3 is not, just as with
        // RequiredHeads.
        if (t.MarkShortCoverage && c[s] < LeadingNumber(t.ShiftReq[static_cast<size_t>(day) * 3 + s]))
            text += kShortMark;
    }
    return text;
}

// Judges by the text in the grid, not by the tables, so the answer is that of the last time the
// coverage row was written. With MarkShortCoverage off, CoverageText adds no mark and no cell
// counts as short.
bool IsShortCoverageCell(const ScheduleGrid& grid, int row, int col) {
    return row == kCoverageRow && col >= 1 && col <= 7 && grid.text(row, col).contains(kShortMark);
}

// Goes through every row of Sched, including rows beyond SchedEmpCount should they still carry a
// flag. Hours are left alone.
void RecountCoverage(Tables& t) {
    for (const WeekCells& week : t.Sched) {
        for (size_t d = 0; d < 7; ++d) {
            const ShiftCell& cell = week[d];
            if (cell.flag != 0 && Counted(cell.shift))
                ++t.Coverage[d][static_cast<size_t>(cell.shift - 1)];
        }
    }
}

void LoadDayShiftTimes(Tables& t, int day) {
    // A day out of range leaves the times of the day loaded before in place.
    if (day < 0 || day > 6)
        return;
    for (size_t s = 0; s < 3; ++s) {
        // Each day has nine values, three per shift in the order start, end, spare. Day 2, second
        // shift (s = 1) begins at 2 x 9 + 3 = 21.
        const size_t i = static_cast<size_t>(day) * 9 + s * 3;
        t.ShiftStart[s] = t.ShiftTimes[i];
        t.ShiftEnd[s] = t.ShiftTimes[i + 1];
        t.ShiftSpare[s] = t.ShiftTimes[i + 2];
    }
}

// As a side effect, ShiftStart, ShiftEnd and ShiftSpare in the tables are left holding the times
// of this day.
int FitShift(Tables& t, int day, int startSlot) {
    LoadDayShiftTimes(t, day);
    int fit = 0;
    for (size_t s = 0; s < 3; ++s) {
        // The stored times are one higher than the slots they are compared with.
        const int start = t.ShiftStart[s] - 1;
        const int end = t.ShiftEnd[s] - 1;
        // A start fits within two slots (an hour) either side of the shift's start, or later as
        // long as more than eight slots (four hours) of the shift remain. For stored times 17 and
        // 33, that is 16 and 32 as slots: 14 to 18 are near the start, and 17 to 23 lie within the
        // shift.
        const bool nearStart = start - 2 <= startSlot && startSlot <= start + 2;
        const bool withinShift = startSlot > start && end - startSlot > 8;
        if (nearStart || withinShift)
            fit = static_cast<int>(s) + 1;
    }
    return fit;
}

// Overwrites the cell without taking back what it held, so a cell already in use must go through
// RemoveShift first or its old hours and head stay counted.
void AddShift(Tables& t, int e, int d, int startSlot, int endSlot, int shift) {
    if (!ValidCell(t, e, d))
        return;
    t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)] = {kTrue, static_cast<std::int16_t>(startSlot),
                                                               static_cast<std::int16_t>(endSlot),
                                                               static_cast<std::int16_t>(shift)};
    // Half hours are exact in a float, so RemoveShift later subtracts precisely what is added here
    // and no residue builds up.
    if (static_cast<size_t>(e) < t.EmpHours.size())
        t.EmpHours[static_cast<size_t>(e)] += static_cast<float>(ShiftLength(startSlot, endSlot));
    if (Counted(shift))
        ++t.Coverage[static_cast<size_t>(d)][static_cast<size_t>(shift - 1)];
}

void RemoveShift(Tables& t, int e, int d) {
    if (!ValidCell(t, e, d))
        return;
    ShiftCell& cell = t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)];
    // A cell without its flag was never added into the hours or the counts.
    if (cell.flag != 0) {
        if (static_cast<size_t>(e) < t.EmpHours.size())
            t.EmpHours[static_cast<size_t>(e)] -= static_cast<float>(ShiftLength(cell.start, cell.end));
        // Uses the shift number kept in the cell instead of asking FitShift again, so the head
        // leaves the count it was added to even if the shift times have changed since.
        if (Counted(cell.shift))
            --t.Coverage[static_cast<size_t>(d)][static_cast<size_t>(cell.shift - 1)];
    }
    // Cleared last, because the hours and the count above are taken from the cell's old contents.
    cell = {};
}

}  // namespace qv
