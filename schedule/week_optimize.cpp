/*
 * Turns the week into a staffing problem, has it solved and writes the answer back as shifts, with
 * a sentence on how good it is. OptimizeSchedule fills a copy of the week by automatic scheduling,
 * passes that week to the solver as its start, and puts the copy into the program only when nobody
 * cancelled. WeekProblem and WeekOfTables translate from tables to solver terms, ApplyWeek
 * translates back. A StaffingWeek holds one length in slots for each choice of the problem, in the
 * same order, so a week makes sense only together with the problem it was made for.
 */
#include "schedule/week_optimize.h"

#include "model/format.h"
#include "model/number_text.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/schedule_grid.h"
#include "program/settings_file.h"
#include "program/status_panel.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/labour_rules.h"
#include "schedule/sales.h"
#include "schedule/week_build.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Rows beyond the shortest of these arrays are left out, so the functions here can index all of
// them with a row below this count.
int RowCount(const Tables& t) {
    return static_cast<int>(std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(),
                                      t.Sched.size(), t.AvailFlag.size(), t.AvailStart.size(),
                                      t.AvailEnd.size(), t.EmpHours.size(), t.EmpDays.size()}));
}

// Replaces the shifts of the week by those of the problem's week.
void ApplyWeek(Context& ctx, const StaffingProblem& problem, const StaffingWeek& week) {
    Tables& t = ctx.t;
    const int rows = RowCount(t);
    // All old shifts go before any new one is added, and the day counts restart at 0, so that the
    // loop below can simply count up.
    for (int e = 0; e < rows; ++e) {
        for (int d = 0; d < 7; ++d) {
            if (t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)].flag == 0)
                continue;
            RemoveShift(t, e, d);
            ctx.grid.setText(t.FirstEmpRow + e, d + 1, QString());
        }
        t.EmpDays[static_cast<size_t>(e)] = 0;
    }
    for (size_t c = 0; c < problem.choices.size() && c < week.size(); ++c) {
        if (week[c] <= 0)
            continue;
        const StaffingChoice& ch = problem.choices[c];
        // The week gives a length, the tables need an end: start 16 with length 10 ends at slot
        // 26. Shifts count from 0 in the problem and from 1 in the tables.
        const int end = ch.start + week[c];
        AddShift(t, ch.emp, ch.day, ch.start, end, ch.shift + 1);
        t.EmpDays[static_cast<size_t>(ch.emp)] += 1;
        ctx.grid.setText(t.FirstEmpRow + ch.emp, ch.day + 1, ShiftText(t.TimeLabel, ch.start, end));
    }
    RecalcTotals(ctx);
}

// Puts the week built aside into the program: tables, grid and totals.
void TakeWeek(Context& ctx, Tables& t, const ScheduleGrid& grid, TotalsCache& totals) {
    // The tables and totals are moved, not copied, so the caller must read ctx.t and ctx.totals
    // from here on. The grid's texts are copied one by one into the program's grid, which is made
    // larger if needed but not smaller.
    ctx.t = std::move(t);
    ScheduleGrid::Batch batch(ctx.grid);
    if (grid.rowCount() > ctx.grid.rowCount())
        ctx.grid.setRowCount(grid.rowCount());
    // Row 0, the headings, belongs to the window.
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int col = 0; col < ScheduleGrid::kColumns; ++col)
            ctx.grid.setText(row, col, grid.text(row, col));
    }
    for (int i = 0; i < 3; ++i)
        ctx.grid.setSummary(i, grid.summary(i));
    ctx.totals = std::move(totals);
}

}  // namespace

StaffingProblem WeekProblem(const Tables& t, const WeekRules* rules) {
    StaffingProblem p;
    const int rows = RowCount(t);
    p.staff.resize(static_cast<size_t>(rows));
    for (int e = 0; e < rows; ++e) {
        const auto ei = static_cast<size_t>(e);
        const EmployeeRecord& emp = t.SchedEmp[ei];
        StaffingEmployee& staff = p.staff[ei];
        // Hours become half-hour slots: a limit of 40 hours gives 80. Negative limits count as 0.
        staff.weekSlots = std::max(0, emp.maxWeekHours * 2);
        staff.maxDays = std::max<int>(0, emp.maxDays);
        staff.minWeekSlots = std::max(0, emp.minWeekHours * 2);
        // The solver weighs pay; a wage that is no amount weighs nothing.
        staff.wage = std::isfinite(emp.wage) && emp.wage > 0 ? emp.wage : 0.0;
        staff.hourly = emp.hourly != 0;

        for (int d = 0; d < 7; ++d) {
            if (!TakesPart(t, e, d))
                continue;
            const auto di = static_cast<size_t>(d);
            const int a = t.AvailStart[ei][di];
            const int b = t.AvailEnd[ei][di];
            for (int s = 0; s < 3; ++s) {
                // Each day has nine entries in ShiftTimes, three for each shift, the first two
                // being start and end. Day 2, shift 1 begins at 2 * 9 + 1 * 3 = 21. The stored
                // slots count from 1, those used here from 0.
                const size_t at = di * 9 + static_cast<size_t>(s) * 3;
                const int S = t.ShiftTimes[at] - 1;
                const int E = t.ShiftTimes[at + 1] - 1;
                // The offer is made as if the employee had no hours or days yet, which gives the
                // full shift. The limits over the whole week go to the solver with the staff entry
                // above.
                const std::optional<ShiftOffer> whole = OfferShift(emp, a, b, S, E, 0.0, 0);
                if (!whole)
                    continue;
                StaffingChoice choice{e, d, s, whole->start, whole->end - whole->start, 0};
                // The shortest shift the week's last hours still give.
                for (int r = 1; r < choice.length; ++r) {
                    // Asks for the offer as if only r half hours of the week were left: with a
                    // limit of 40 hours and r = 8, 36 hours count as given and 4 remain. The first
                    // r that gives the same start and exactly r slots becomes minCut; if none
                    // does, the choice keeps its initial value.
                    const std::optional<ShiftOffer> cut =
                        OfferShift(emp, a, b, S, E, emp.maxWeekHours - r * 0.5, 0);
                    if (cut && cut->start == choice.start && cut->end - cut->start == r) {
                        choice.minCut = r;
                        break;
                    }
                }
                p.choices.push_back(choice);
            }
        }
    }
    for (size_t k = 0; k < p.heads.size(); ++k)
        p.heads[k] = RequiredHeads(t, k);
    if (rules)
        ApplyRulesToProblem(p, t, *rules);
    return p;
}

StaffingWeek WeekOfTables(const Tables& t, const StaffingProblem& problem) {
    StaffingWeek week(problem.choices.size(), 0);
    const int rows = RowCount(t);
    for (size_t c = 0; c < problem.choices.size(); ++c) {
        const StaffingChoice& ch = problem.choices[c];
        if (ch.emp >= rows)
            continue;
        const ShiftCell& cell = t.Sched[static_cast<size_t>(ch.emp)][static_cast<size_t>(ch.day)];
        // A shift of the tables is carried over only where a choice has the same row, day, shift
        // number and start. Its length is taken as it stands, even if shorter than the choice's
        // full length; other choices stay 0.
        if (cell.flag != 0 && cell.shift == ch.shift + 1 && cell.start == ch.start)
            week[c] = cell.end - cell.start;
    }
    return week;
}

OptimizeEnd OptimizeSchedule(Context& ctx, QString* summary, std::optional<bool> budget) {
    if (!AskToClearWeek(ctx))
        return OptimizeEnd::Declined;
    std::optional<LabourBudget> labourBudget;
    // A budget argument overrides the program's setting in either direction; the sales are loaded
    // only when the budget is in use.
    if (budget.value_or(UsesLabourBudget(ctx)))
        labourBudget = WeekLabourBudget(LoadWeekSales(ctx));

    StatusPanel& status = ctx.status;
    status.setBusy(true);
    status.setText(QStringLiteral("Optimizing Schedule..."));
    status.setProgressVisible(true);
    status.setProgress(0);
    status.setCancellable(true);

    // The week is built aside, so that a Cancel leaves the open one as it was.
    Tables t = ctx.t;
    ScheduleGrid grid;
    grid.setRowCount(ctx.grid.rowCount());
    TotalsCache totals;
    // This context works on the local tables, grid and totals, but shares the status panel, the
    // prompts, the random source and the rest with the open program. The three locals must outlive
    // it.
    Context work{t,          grid,         ctx.commands, ctx.prompts,  status,     ctx.clipboard,
                 ctx.random, ctx.settings, ctx.platform, ctx.regional, ctx.recent, totals,
                 ctx.lock};

    bool cancelled = false;
    LoadedRules rules = LoadWeekRules(ctx);
    const Status read = ScheduleWeek(
        work,
        [&status, &cancelled](int percent) {
            // Filling the week takes the first fifth of the progress bar, so 100 percent shows as
            // 20. The callback can't stop ScheduleWeek; it remembers the request, which then keeps
            // the solver from starting.
            status.setProgress(percent / 5);
            cancelled = cancelled || status.cancelRequested();
        },
        &rules.week);
    FindMinors(rules.week, t);
    StaffingResult result;
    StaffingProblem problem;
    if (!cancelled) {
        problem = WeekProblem(t, &rules.week);
        if (labourBudget)
            problem.budget = labourBudget->amount;
        StaffingLimits limits;
        limits.seconds = OptimizeSeconds(ctx.settings);
        result = SolveStaffing(problem, WeekOfTables(t, problem), limits, [&status](int percent) {
            // The solver has the other four fifths: its 50 percent shows as 60. Returning false
            // tells it that the user wants to stop.
            status.setProgress(20 + percent * 4 / 5);
            return !status.cancelRequested();
        });
        cancelled = result.outcome == StaffingOutcome::Cancelled;
        // Without its budget the problem is described as an ordinary week, so the note does not
        // claim that the week is within the budget.
        if (!result.budgetKept)
            problem.budget.reset();
        // This comes before ApplyWeek, so shifts taken out here never reach the tables, and the
        // scores below count the week without them.
        DropRuleBreaks(problem, result.week, t, rules.week);
        if (!cancelled)
            ApplyWeek(work, problem, result.week);
    }
    status.setCancellable(false);
    status.setProgressVisible(false);
    // Up to here only the copies were changed, so returning is enough to leave the open week as it
    // was.
    if (cancelled) {
        status.setText(QStringLiteral("Ready"));
        status.setBusy(false);
        return OptimizeEnd::Cancelled;
    }

    TakeWeek(ctx, t, grid, totals);
    // A failed read of the employee file does not end the run. The week was then built from the
    // employee table as it was, and the user hears of it once the week is in place.
    if (!read)
        ctx.prompts.messageBox(read.error().message(), Msg::Exclamation);
    if (result.outcome == StaffingOutcome::NoSolver)
        ctx.prompts.messageBox(
            QStringLiteral("Optimize Schedule cannot load its solver (%1). The week has been "
                           "scheduled automatically instead.")
                .arg(QString::fromStdString(result.problem)),
            Msg::Exclamation, QStringLiteral("Quorvant"));
    QString note = OptimizeNote(problem, result, OptimizeSeconds(ctx.settings), ctx.regional.numberLocale());
    if (labourBudget) {
        RecalcTotals(ctx);
        BudgetOutcome outcome;
        outcome.pay = ctx.t.WeekPay;
        // The shortfall is measured against the starting week, or against the solver's week
        // without a budget if that fills at least as many heads. With 46 heads filled, a start of
        // 50 gives 4 short; an unbudgeted week of 53 makes it 7.
        const int heads = Score(problem, result.week).heads;
        outcome.headsShort = std::max(0, result.startHeads - heads);
        outcome.fullPay = result.startPay;
        if (result.unbudgeted && result.unbudgeted->heads >= result.startHeads) {
            outcome.headsShort = std::max(0, result.unbudgeted->heads - heads);
            outcome.fullPay = result.unbudgeted->pay;
            outcome.againstOptimized = true;
        }
        outcome.kept = result.budgetKept;
        note += QStringLiteral("  ") + LabourBudgetNote(*labourBudget, outcome, ctx.regional);
    }
    const QString shown = ShowShortage(ctx, note);
    if (summary)
        *summary = shown;
    status.setBusy(false);
    return OptimizeEnd::Done;
}

QString OptimizeNote(const StaffingProblem& problem, const StaffingResult& result, int seconds,
                     const QLocale& numbers) {
    const int heads = Score(problem, result.week).heads;
    const QString week = problem.budget ? QStringLiteral("week within the budget") : QStringLiteral("week");
    QString proof;
    // Heads come before pay: as long as the bound leaves room for more heads, the pay is not
    // mentioned. A bound of 52 against 50 filled heads reads as up to 2 more.
    if (result.headsBound > heads) {
        const int more = result.headsBound - heads;
        proof = more == 1 ? QStringLiteral("another %1 may fill 1 more head").arg(week)
                          : QStringLiteral("another %1 may fill up to %2 more heads").arg(week).arg(more);
    } else if (result.costBound && *result.costBound > 0) {
        // Against the bound, which no week's pay is below, and rounded up:
        // the gap shown is never smaller than the gap proven.
        const double cost = StaffingCost(problem, result.week);
        const double gap = std::max(0.0, (cost - *result.costBound) / *result.costBound * 100);
        // A cost of 1012.3 against a bound of 1000 is a gap of 1.23 percent and shows as 1.3. The
        // tiny subtraction keeps rounding noise from lifting an exact 1.2 to 1.3, and the least
        // gap shown is 0.1.
        const double shown = std::max(0.1, std::ceil(gap * 10 - 1e-9) / 10);
        proof = QStringLiteral("no %1 fills more heads, and the pay is within %2 % of the best possible")
                    .arg(week, numbers.toString(shown, 'f', 1));
    } else {
        proof = QStringLiteral("no %1 fills more heads; the pay was not yet compared with the best possible")
                    .arg(week);
    }
    switch (result.outcome) {
        case StaffingOutcome::Optimal:
            return QStringLiteral("Proven optimal: ") + proof + QLatin1Char('.');
        case StaffingOutcome::TimeLimit:
            return QStringLiteral("The time limit of %1 s ended the search: ").arg(seconds) + proof +
                   QStringLiteral("; a longer one (Program Settings) may find a better week.");
        case StaffingOutcome::WorkLimit:
            return QStringLiteral(
                       "The search used all the work it is given before this week was proven the "
                       "best: ") +
                   proof + QLatin1Char('.');
        // These outcomes prove nothing about the week, so the note stays empty and ShowShortage
        // adds nothing to its summary.
        case StaffingOutcome::Cancelled:
        case StaffingOutcome::NoSolver:
            break;
    }
    return {};
}

QString ShowShortage(Context& ctx, const QString& note) {
    // The mark is set before the totals are recalculated, so that this recalculation already runs
    // with it. With an empty note the status text is not set here; the summary is still returned.
    ctx.t.MarkShortCoverage = true;
    RecalcTotals(ctx);
    QString text = ShortageSummary(ctx.t, ctx.regional);
    if (!note.isEmpty()) {
        text += QStringLiteral("  ") + note;
        ctx.status.setText(text);
    }
    return text;
}

}  // namespace qv
