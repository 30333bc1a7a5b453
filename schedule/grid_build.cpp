#include "schedule/grid_build.h"

#include "model/days_off.h"
#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/command_state.h"
#include "program/context.h"
#include "program/schedule_grid.h"
#include "program/status_panel.h"
#include "schedule/calc.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>

namespace qv {

namespace {
constexpr int kDateRow = 1;
constexpr int kRequirementRow = 2;
constexpr int kCoverageRow = 3;

// Rows below the employees: the window keeps ten rows beyond the week.
constexpr int kSpareRows = 10;

const std::array<QString, ScheduleGrid::kColumns> kHeadings{
    QStringLiteral("Employee"), QStringLiteral("Sunday"),     QStringLiteral("Monday"),
    QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),  QStringLiteral("Thursday"),
    QStringLiteral("Friday"),   QStringLiteral("Saturday"),   QStringLiteral("Hours"),
    QStringLiteral("Wage"),     QStringLiteral("Total $"),    QStringLiteral("Full/Part"),
    QStringLiteral("Pay Type"), QStringLiteral("Sched Type"), QString()};

// The week's tables may be shorter than SchedEmpCount while no week has been
// built yet (start-up sets the count before any week exists).
bool HasWeekRow(const Tables& t, int e) {
    return e < t.SchedEmpCount && Has(t.Sched, e) && Has(t.EmpHours, e);
}

bool IsFlagSet(std::int16_t flag) {
    return flag != 0;
}

// The employee and day of the current cell, when it is an employee's day
// cell of the open week.
bool CurrentDayCell(const Context& ctx, int& e, int& d) {
    const int row = ctx.grid.currentRow;
    const int col = ctx.grid.currentCol;
    if (!IsEmployeeDayCell(ctx, row, col))
        return false;
    e = row - ctx.t.FirstEmpRow;
    d = col - ScheduleGrid::kFirstDayCol;
    return HasWeekRow(ctx.t, e);
}

bool CurrentCellHasShift(const Context& ctx, int& e, int& d) {
    return CurrentDayCell(ctx, e, d) && IsFlagSet(ctx.t.cell(e, d).flag);
}

void TakeIntoPasteBuffer(Context& ctx, int e, int d) {
    const ShiftCell& cell = ctx.t.cell(e, d);
    ctx.t.ClipStart = cell.start;
    ctx.t.ClipEnd = cell.end;
    ctx.t.ClipShift = cell.shift;
    ctx.t.ClipLoaded = true;
}

// Empties the current cell and takes its shift out of the week; the caller
// recalculates.
void RemoveCurrentShift(Context& ctx, int e, int d) {
    ctx.grid.setText(ctx.grid.currentRow, ctx.grid.currentCol, QString());
    RemoveShift(ctx.t, e, d);
    MarkWeekChanged(ctx.t);
}

int ParseDatePart(const QString& part, bool& ok) {
    ok = !part.isEmpty();
    for (QChar c : part)
        ok = ok && c.isDigit();
    return ok ? part.toInt(&ok) : 0;
}

}  // namespace

void ShowHeadings(Context& ctx) {
    if (ctx.grid.rowCount() < 1)
        return;
    for (int col = 0; col < ScheduleGrid::kColumns; ++col)
        ctx.grid.setText(0, col, kHeadings[Ix(col)]);
}

QString GridHeading(int col) {
    return col < ScheduleGrid::kColumns ? ValueAt(kHeadings, col, QString()) : QString();
}

int GridColumnWidth(int col) {
    if (col == 0)
        return 1600;
    if (col >= ScheduleGrid::kFirstDayCol && col <= ScheduleGrid::kLastDayCol)
        return 1300;
    if (col >= ScheduleGrid::kHoursCol && col <= ScheduleGrid::kSchedTypeCol)
        return 1100;
    return 0;
}

bool GridColumnRightAligned(int col) {
    return col >= ScheduleGrid::kHoursCol && col <= ScheduleGrid::kPayCol;
}

QDate WeekStartDate(const QString& weekStart) {
    QString compact = weekStart;
    compact.remove(QLatin1Char(' '));
    const QStringList parts = compact.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    bool okMonth = false;
    bool okDay = false;
    bool okYear = false;
    const int month = ParseDatePart(parts[0], okMonth);
    const int day = ParseDatePart(parts[1], okDay);
    int year = ParseDatePart(parts[2], okYear);
    if (!okMonth || !okDay || !okYear)
        return {};
    // The dialog keeps two digits of the year; a year typed in full is taken
    // as it stands.
    if (parts[2].size() <= 2)
        year += year < 50 ? 2000 : 1900;
    return QDate(year, month, day);
}

void ClearGrid(Context& ctx) {
    for (int i = 0; i < 3; ++i)
        ctx.grid.setSummary(i, QString());
    ctx.grid.clearFrom(1);
    // The cleared rows no longer show what RecalcTotals wrote last.
    ctx.totals.clear();
    // A new week is never edited where the user stood in the last one: the
    // building leaves the current cell on no day cell, so an edit before the
    // next click does nothing.
    ctx.grid.currentRow = 0;
    ctx.grid.currentCol = 0;
}

void ShowRowLabels(Context& ctx) {
    const Tables& t = ctx.t;
    ctx.grid.setText(kDateRow, 0, t.deptName(t.SchedDept).toUpper());
    ctx.grid.setText(kRequirementRow, 0, QStringLiteral("Requirements"));
    ctx.grid.setText(kCoverageRow, 0, QStringLiteral("Actual Coverage"));
}

void ShowWeekDates(Context& ctx) {
    const QDate first = WeekStartDate(ctx.t.WeekStart);
    for (int d = 0; d < 7; ++d)
        ctx.grid.setText(kDateRow, ScheduleGrid::kFirstDayCol + d,
                         first.isValid() ? ctx.regional.shortDate(first.addDays(d)) : QString());
}

void ShowEmployeeNames(Context& ctx) {
    const Tables& t = ctx.t;
    for (int e = 0; e < t.weekRows(t.SchedEmp); ++e)
        ctx.grid.setText(t.FirstEmpRow + e, 0, GridName(t.schedEmp(e), t.SchedDept));
}

namespace {

// The words beside a "**": the day, and whether the week's availability
// departs from the usual week there. Shared by every such cell, as a large
// week has many.
const std::array<std::array<QString, 2>, 7> kUnavailableNotes = [] {
    std::array<std::array<QString, 2>, 7> notes;
    for (size_t d = 0; d < 7; ++d)
        for (size_t temporary = 0; temporary < 2; ++temporary)
            notes[d][temporary] = QStringLiteral("Not available on %1 (%2 availability)")
                                      .arg(kHeadings[d + 1], temporary != 0 ? QStringLiteral("temporary")
                                                                            : QStringLiteral("permanent"));
    return notes;
}();

const QString& UnavailableNote(const Tables& t, int e, int d) {
    const bool usual = Has(t.SchedEmp, e) && !IsFlagSet(t.schedEmp(e).permAvail[Ix(d)].flag);
    return kUnavailableNotes[Ix(d)][usual ? 0 : 1];
}

// The words of a day-off cell: the day, the kind and the note.
QString DayOffNote(const DayOff& off, int d) {
    QString text = QStringLiteral("Time off on %1: %2")
                       .arg(kHeadings[static_cast<size_t>(d) + 1], TimeOffKindName(off.kind));
    if (!off.note.isEmpty())
        text += QStringLiteral(" (%1)").arg(off.note);
    return text;
}

void MarkUnavailableDay(Context& ctx, int e, int d) {
    const int row = ctx.t.FirstEmpRow + e;
    const int col = ScheduleGrid::kFirstDayCol + d;
    if (static_cast<size_t>(e) < ctx.t.SchedEmp.size()) {
        if (const DayOff* off = DayOffOn(ctx.t.DaysOff, ctx.t.SchedEmp[static_cast<size_t>(e)].empId, d)) {
            ctx.grid.setText(row, col, kDayOffMark);
            ctx.grid.setNote(row, col, DayOffNote(*off, d));
            return;
        }
    }
    ctx.grid.setText(row, col, kUnavailableMark);
    ctx.grid.setNote(row, col, UnavailableNote(ctx.t, e, d));
}

}  // namespace

void MarkUnavailableDays(Context& ctx) {
    const Tables& t = ctx.t;
    for (int e = 0; e < t.weekRows(t.AvailFlag); ++e) {
        const WeekInts& avail = t.AvailFlag[Ix(e)];
        for (int d = 0; d < 7; ++d) {
            if (!IsFlagSet(avail[Ix(d)]))
                MarkUnavailableDay(ctx, e, d);
        }
    }
}

void ShowAvailability(Context& ctx, std::span<const int> rows) {
    const Tables& t = ctx.t;
    for (const int e : rows) {
        if (!Has(t.AvailFlag, e) || !Has(t.Sched, e))
            continue;
        for (int d = 0; d < 7; ++d) {
            if (t.cell(e, d).flag != 0)
                continue;
            if (IsFlagSet(t.AvailFlag[Ix(e)][Ix(d)]))
                ctx.grid.setText(t.FirstEmpRow + e, ScheduleGrid::kFirstDayCol + d, QString());
            else
                MarkUnavailableDay(ctx, e, d);
        }
    }
}

void ShowAvailability(Context& ctx, int e) {
    ShowAvailability(ctx, std::span<const int>(&e, 1));
}

void NoteUnavailableDays(Context& ctx, int e) {
    const int row = ctx.t.FirstEmpRow + e;
    for (int d = 0; d < 7; ++d) {
        const int col = ScheduleGrid::kFirstDayCol + d;
        if (ctx.grid.text(row, col) == kUnavailableMark)
            ctx.grid.setNote(row, col, UnavailableNote(ctx.t, e, d));
    }
}

void ShowShifts(Context& ctx) {
    const Tables& t = ctx.t;
    ShiftTexts texts(t.TimeLabel);
    for (int e = 0; e < t.weekRows(t.Sched); ++e) {
        for (int d = 0; d < 7; ++d) {
            const ShiftCell& c = t.cell(e, d);
            if (c.flag == kTrue)
                ctx.grid.setText(t.FirstEmpRow + e, ScheduleGrid::kFirstDayCol + d, texts(c.start, c.end));
        }
    }
}

void ShowRequirements(Context& ctx) {
    const Tables& t = ctx.t;
    for (int d = 0; d < 7; ++d) {
        const size_t k = Ix(d) * 3;
        ctx.grid.setText(kRequirementRow, ScheduleGrid::kFirstDayCol + d,
                         QStringLiteral("  ") + t.ShiftReq[k] + QStringLiteral(" / ") + t.ShiftReq[k + 1] +
                             QStringLiteral(" / ") + t.ShiftReq[k + 2]);
    }
}

void ShowEmployeeTerms(Context& ctx) {
    const Tables& t = ctx.t;
    const QString full = QStringLiteral("Full");
    const QString part = QStringLiteral("Part");
    const QString hourly = QStringLiteral("Hourly");
    const QString salaried = QStringLiteral("Salaried");
    const QString commission = QStringLiteral("Commission");
    const QString autoSched = QStringLiteral("Auto");
    const QString manual = QStringLiteral("Manual");
    // A business pays a handful of wages; each is converted once and shared.
    std::unordered_map<float, QString> wages;
    auto wageText = [&](float wage) -> const QString& {
        auto found = wages.find(wage);
        if (found == wages.end())
            found = wages.emplace(wage, ctx.regional.money(wage)).first;
        return found->second;
    };
    for (int e = 0; e < t.weekRows(t.SchedEmp); ++e) {
        const EmployeeRecord& r = t.schedEmp(e);
        // A row whose stored id matched no employee has no terms to show.
        if (IsNoEmployee(r))
            continue;
        const int row = t.FirstEmpRow + e;
        ctx.grid.setText(row, ScheduleGrid::kWageCol, wageText(r.wage));
        ctx.grid.setText(row, ScheduleGrid::kFullPartCol, IsFlagSet(r.fullTime) ? full : part);
        ctx.grid.setText(row, ScheduleGrid::kPayTypeCol,
                         IsFlagSet(r.hourly) ? hourly : (IsFlagSet(r.salaried) ? salaried : commission));
        ctx.grid.setText(row, ScheduleGrid::kSchedTypeCol, IsFlagSet(r.autoSched) ? autoSched : manual);
    }
}

void SizeGridForWeek(Context& ctx) {
    const int rows = ctx.t.SchedEmpCount + kSpareRows;
    if (rows > ctx.grid.rowCount())
        ctx.grid.setRowCount(rows);
}

bool IsEmployeeDayCell(const Context& ctx, int row, int col) {
    // Column 0 holds the names: the grid keeps it fixed, so it is never a
    // day cell even when a view lets it become current.
    return col >= ScheduleGrid::kFirstDayCol && col <= ScheduleGrid::kLastDayCol &&
           row >= ctx.t.FirstEmpRow && row < ctx.t.FirstEmpRow + ctx.t.SchedEmpCount;
}

void CopyShift(Context& ctx) {
    int e = 0;
    int d = 0;
    if (!CurrentCellHasShift(ctx, e, d))
        return;
    ctx.clipboard.setText(ctx.grid.text(ctx.grid.currentRow, ctx.grid.currentCol));
    TakeIntoPasteBuffer(ctx, e, d);
    UpdateEditCommands(ctx);
}

void CutShift(Context& ctx) {
    int e = 0;
    int d = 0;
    if (!CurrentCellHasShift(ctx, e, d))
        return;
    ctx.clipboard.setText(ctx.grid.text(ctx.grid.currentRow, ctx.grid.currentCol));
    TakeIntoPasteBuffer(ctx, e, d);
    RemoveCurrentShift(ctx, e, d);
    RecalcTotals(ctx);
    UpdateEditCommands(ctx);
}

void DeleteShift(Context& ctx) {
    int e = 0;
    int d = 0;
    if (!CurrentCellHasShift(ctx, e, d))
        return;
    RemoveCurrentShift(ctx, e, d);
    RecalcTotals(ctx);
    UpdateEditCommands(ctx);
}

void PasteShift(Context& ctx) {
    int e = 0;
    int d = 0;
    if (!CurrentDayCell(ctx, e, d))
        return;
    // The cell's present shift goes first; one recalculation covers both.
    if (IsFlagSet(ctx.t.cell(e, d).flag))
        RemoveCurrentShift(ctx, e, d);
    // The text is the clipboard's, the times the paste buffer's: another
    // program may have put other text there since the last Copy or Cut.
    ctx.grid.setText(ctx.grid.currentRow, ctx.grid.currentCol, ctx.clipboard.text());
    AddShift(ctx.t, e, d, ctx.t.ClipStart, ctx.t.ClipEnd, ctx.t.ClipShift);
    RecalcTotals(ctx);
    MarkWeekChanged(ctx.t);
    UpdateEditCommands(ctx);
}

void EnableScheduleCommands(Context& ctx) {
    for (Command c :
         {Command::Save,          Command::SaveAs,        Command::Print,        Command::WeekStat,
          Command::TempAvail,     Command::AutoSched,     Command::EmpHours,     Command::EmpPay,
          Command::ShiftCoverage, Command::ShiftReqGraph, Command::ShiftReqCov,  Command::FindEmp,
          Command::NextWeek,      Command::ExportCsv,     Command::ExportIcs,    Command::OptimizeSched,
          Command::EmpSchedules,  Command::PublishWeek,   Command::SaveTemplate, Command::ExpSales,
          Command::LabourGraph})
        ctx.commands.setEnabled(c, true);
    UpdateEditCommands(ctx);
}

void UpdateEditCommands(Context& ctx) {
    int e = 0;
    int d = 0;
    const bool onDay = CurrentDayCell(ctx, e, d);
    const bool shift = onDay && IsFlagSet(ctx.t.cell(e, d).flag);
    ctx.commands.setEnabled(Command::Copy, shift);
    ctx.commands.setEnabled(Command::Cut, shift);
    ctx.commands.setEnabled(Command::Delete, shift);
    ctx.commands.setEnabled(Command::Paste, onDay && ctx.t.ClipLoaded);
}

void GridClick(Context& ctx) {
    UpdateEditCommands(ctx);
}

}  // namespace qv
