#include "schedule/week_build.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/format.h"
#include "model/number_text.h"
#include "model/tables.h"
#include "model/week_shifts.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/prompts.h"
#include "program/random_source.h"
#include "program/schedule_grid.h"
#include "program/settings_file.h"
#include "program/status_panel.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/labour_rules.h"
#include "schedule/week_time_off.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace qv {

namespace {

constexpr int kLastSlot = 48;

const QString kClearQuestion = QStringLiteral("Current schedule and all changes") + QLatin1Char('\r') +
                               QStringLiteral("will be cleared.  Are you sure?");

bool IsSet(std::int16_t flag) {
    return flag != 0;
}

// Integer part of n x r for a random number r in [0, 1), kept inside the
// list even for a source that strays to 1.0.
int PickIndex(int n, double r) {
    const double v = std::floor(n * r);
    if (!(v >= 0))
        return 0;
    return v >= n ? n - 1 : static_cast<int>(v);
}

// The positions still in the list, so that the r-th remaining one is found
// in log n steps instead of moving every later entry down one place.
class RemainingPositions {
public:
    explicit RemainingPositions(int n) : tree_(static_cast<size_t>(n) + 1, 0) {
        for (int i = 1; i <= n; ++i) {
            tree_[static_cast<size_t>(i)] += 1;
            const int parent = i + (i & -i);
            if (parent <= n)
                tree_[static_cast<size_t>(parent)] += tree_[static_cast<size_t>(i)];
        }
        top_ = 1;
        while (top_ * 2 <= n)
            top_ *= 2;
    }

    // Removes and returns the position of the r-th (0-based) remaining entry.
    int take(int r) {
        int pos = 0;
        int left = r + 1;
        for (int step = top_; step > 0; step /= 2) {
            const int next = pos + step;
            if (next < static_cast<int>(tree_.size()) && tree_[static_cast<size_t>(next)] < left) {
                pos = next;
                left -= tree_[static_cast<size_t>(next)];
            }
        }
        for (int i = pos + 1; i < static_cast<int>(tree_.size()); i += i & -i)
            tree_[static_cast<size_t>(i)] -= 1;
        return pos;
    }

private:
    std::vector<int> tree_;
    int top_ = 0;
};

// The week is whole without the database, only without its days off and
// archived employees: told, but no failure of the command that built it.
void ShowDatabaseNote(Context& ctx, const Error& error) {
    ctx.prompts.messageBox(error.message(), Msg::Information);
}

// Step 8 of automatic scheduling: gives employee e a shift on day d counted
// for shift s when the employee is free and the rules and limits allow one.
void TryEmployee(Context& ctx, ShiftTexts& texts, const WeekRules* rules, int e, int d, int s) {
    Tables& t = ctx.t;
    const auto ei = static_cast<size_t>(e);
    const auto di = static_cast<size_t>(d);
    if (!TakesPart(t, e, d) || IsSet(t.Sched[ei][di].flag))
        return;

    LoadDayShiftTimes(t, d);
    const std::optional<ShiftOffer> offer = OfferShift(
        t.SchedEmp[ei], t.AvailStart[ei][di], t.AvailEnd[ei][di], t.ShiftStart[static_cast<size_t>(s)] - 1,
        t.ShiftEnd[static_cast<size_t>(s)] - 1, t.EmpHours[ei], t.EmpDays[ei]);
    if (!offer)
        return;
    ShiftOffer given = *offer;
    if (rules) {
        const auto kept = KeepRules(t, *rules, e, d, given.start, given.end);
        if (!kept)
            return;
        given = {kept->first, kept->second};
    }

    ctx.grid.setText(t.FirstEmpRow + e, d + 1, texts(given.start, given.end));
    AddShift(t, e, d, given.start, given.end, s + 1);
    t.EmpDays[ei] += 1;
}

}  // namespace

bool TakesPart(const Tables& t, int e, int d) {
    const auto ei = static_cast<size_t>(e);
    const auto di = static_cast<size_t>(d);
    const EmployeeRecord& emp = t.SchedEmp[ei];
    return IsSet(emp.autoSched) && IsSet(t.AvailFlag[ei][di]) && emp.dept == t.SchedDept;
}

std::optional<ShiftOffer> OfferShift(const EmployeeRecord& emp, int a, int b, int S, int E, double hours,
                                     int days) {
    const double maxWeek = emp.maxWeekHours;
    if (!(hours < maxWeek))
        return std::nullopt;

    // Available up to an hour after the shift starts, or later but at least
    // four hours before it ends: from then. Available from at most an hour
    // before it, or earlier and until four hours before its end or later:
    // from the shift's start.
    int start = 0;
    if (a > S && (std::abs(S - a) <= 2 || E - a >= 8))
        start = a;
    else if ((a <= S && S - a <= 2) || (a < S && E - b <= 8))
        start = S;
    else
        return std::nullopt;

    if (days >= emp.maxDays)
        return std::nullopt;

    int end = std::min(b, kLastSlot);
    // The limits only ever shorten the shift; the week's remainder is a whole
    // number of half hours, as every length added here is.
    const double weekLeft = maxWeek - hours;
    if ((end - start) * 0.5 > weekLeft)
        end = start + static_cast<int>(std::floor(weekLeft * 2));
    if ((end - start) * 0.5 > emp.maxDayHours)
        end = start + emp.maxDayHours * 2;

    // A shift of no length (a limit of 0, or availability that ends before
    // the start) or one outside the day's slots is no shift: it would count
    // as coverage without anyone working.
    if (start < 0 || start >= kLastSlot || end <= start || end > kLastSlot)
        return std::nullopt;
    if ((end - start) * 0.5 < emp.minDayHours)
        return std::nullopt;
    return ShiftOffer{start, end};
}

void ResetWeekArrays(Tables& t) {
    const auto n = static_cast<size_t>(std::max(t.SchedEmpCount, 0));
    t.SchedEmp.assign(n, EmployeeRecord{});
    t.EmpHours.assign(n, 0.0F);
    t.EmpDays.assign(n, 0);
    t.Sched.assign(n, WeekCells{});
    t.AvailFlag.assign(n, WeekInts{});
    t.AvailStart.assign(n, WeekInts{});
    t.AvailEnd.assign(n, WeekInts{});
    for (auto& day : t.Coverage)
        day.fill(0);
    t.MarkShortCoverage = false;
}

Status ReadEmployeeFile(Tables& t) {
    auto records = EmployeeFile(t.DatFile).readAll(std::max(t.EmpCount, 0));
    if (!records)
        return records.error();
    t.EmpTable = std::move(records).value();
    return {};
}

void OrderEmployees(Tables& t, RandomSource& random) {
    const int n = std::clamp(t.EmpCount, 0, static_cast<int>(t.EmpTable.size()));
    // Ordered as entries of the table and copied once: a record is some
    // hundred bytes, and the partitions and the sort would move each several
    // times.
    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));

    random.seedFromClock();
    RemainingPositions remaining(n);
    for (int left = n; left > 0; --left)
        order.push_back(remaining.take(PickIndex(left, random.next())));

    auto entry = [&t](int i) -> const EmployeeRecord& { return t.EmpTable[static_cast<size_t>(i)]; };
    if (!t.ArchivedIds.empty()) {
        std::erase_if(order, [&](int i) { return t.ArchivedIds.contains(entry(i).empId); });
        t.SchedEmpCount = std::min(t.SchedEmpCount, static_cast<int>(order.size()));
    }
    // The two groupings and the part-time sort are one stable sort by a key
    // made once per entry: full-time before part-time; among the part-time
    // the largest weekly minimum first; then those scheduled by hand before
    // the automatic ones, each in the shuffled order. Largest minimum first:
    // the minimum is never enforced, and the employees nearest the front of
    // the row order are offered shifts first, so this is what gives those
    // who need the most hours their best chance.
    struct Keyed {
        std::uint32_t key;
        int entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(order.size());
    for (const int i : order) {
        const EmployeeRecord& r = entry(i);
        const std::uint32_t automatic = IsSet(r.autoSched) ? 1 : 0;
        const std::uint32_t smallerMinimum = static_cast<std::uint32_t>(32767 - r.minWeekHours);
        keyed.push_back({IsSet(r.fullTime) ? automatic : (1U << 17) | (smallerMinimum << 1) | automatic, i});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& x, const Keyed& y) { return x.key < y.key; });

    t.SchedEmp.resize(static_cast<size_t>(std::max(t.SchedEmpCount, 0)));
    const size_t rows = std::min(keyed.size(), t.SchedEmp.size());
    for (size_t r = 0; r < rows; ++r)
        t.SchedEmp[r] = entry(keyed[r].entry);
}

void FillAvailability(Tables& t) {
    const auto n = static_cast<size_t>(std::max(t.SchedEmpCount, 0));
    t.AvailFlag.assign(n, WeekInts{});
    t.AvailStart.assign(n, WeekInts{});
    t.AvailEnd.assign(n, WeekInts{});
    for (size_t e = 0; e < std::min(n, t.SchedEmp.size()); ++e) {
        for (size_t d = 0; d < 7; ++d) {
            const DayAvailability& a = t.SchedEmp[e].weekAvail[d];
            t.AvailFlag[e][d] =
                DayOffOn(t.DaysOff, t.SchedEmp[e].empId, static_cast<int>(d)) ? std::int16_t{0} : a.flag;
            t.AvailStart[e][d] = a.from;
            t.AvailEnd[e][d] = a.to;
        }
    }
    t.TimeLabel = SlotTexts();
}

void ShuffleDays(Tables& t, RandomSource& random) {
    random.seedFromClock();
    std::vector<int> pool{0, 1, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < 7; ++i) {
        const auto r = static_cast<size_t>(PickIndex(static_cast<int>(pool.size()), random.next()));
        t.DayOrder[i] = pool[r];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(r));
    }
}

namespace {

size_t EmployeesOnFile(const Tables& t) {
    return std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size());
}

}  // namespace

bool ResetWeekAvailability(Tables& t) {
    const size_t n = EmployeesOnFile(t);
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
        EmployeeRecord& e = t.EmpTable[i];
        changed = changed || e.weekAvail != e.permAvail;
        e.weekAvail = e.permAvail;
    }
    // Records the file lacks are written as well, as every record was.
    return changed || QFileInfo(t.DatFile).size() < static_cast<qint64>(n) * EmployeeFile::kRecordLength;
}

Status WriteWeekAvailability(const Tables& t) {
    const size_t n = EmployeesOnFile(t);
    if (n == 0)
        return {};
    return EmployeeFile(t.DatFile).write(0, std::span<const EmployeeRecord>(t.EmpTable.data(), n));
}

namespace {

// The rows of a new week from the employee table just read: archived
// employees left out, each day off unavailable. What the database could not
// tell goes to database; the week is then built without it.
void OrderWeekRows(Context& ctx, Status& database) {
    Tables& t = ctx.t;
    database = LoadArchivedEmployees(ctx);
    OrderEmployees(t, ctx.random);
    if (const auto n = static_cast<size_t>(std::max(t.SchedEmpCount, 0)); n < t.Sched.size()) {
        t.EmpHours.resize(n);
        t.EmpDays.resize(n);
        t.Sched.resize(n);
    }
    ShowEmployeeNames(ctx);
    if (Status off = LoadWeekDaysOff(ctx); !off && database)
        database = off;
    FillAvailability(t);
    MarkUnavailableDays(ctx);
}

// The grid and the tables emptied for a new week and the employee table
// read; on failure the week is built from the employee table as it was.
Status StartWeekRows(Context& ctx) {
    SizeGridForWeek(ctx);
    ClearGrid(ctx);
    ResetWeekArrays(ctx.t);
    ShowRowLabels(ctx);
    ShowWeekDates(ctx);
    return ReadEmployeeFile(ctx.t);
}

// BuildEmptyWeek, with the employee file's read reported to the caller.
Status BuildWeekRows(Context& ctx, Status& database) {
    Status read = StartWeekRows(ctx);
    OrderWeekRows(ctx, database);
    return read;
}

}  // namespace

void BuildEmptyWeek(Context& ctx) {
    Status read;
    Status database;
    {
        ScheduleGrid::Batch batch(ctx.grid);
        read = BuildWeekRows(ctx, database);
    }
    if (!read)
        ShowError(ctx.prompts, read.error());
    if (!database)
        ShowDatabaseNote(ctx, database.error());
}

void ShowWeek(Context& ctx) {
    Tables& t = ctx.t;
    ScheduleGrid::Batch batch(ctx.grid);
    SizeGridForWeek(ctx);
    ClearGrid(ctx);
    ShowRowLabels(ctx);
    ShowWeekDates(ctx);
    ShowEmployeeNames(ctx);
    // Without the database the week shows its weekly availability only.
    (void)LoadWeekDaysOff(ctx);
    FillAvailability(t);
    MarkUnavailableDays(ctx);
    ShowShifts(ctx);
    LoadShiftRequirements(ctx, t.SchedDept);
    ShowRequirements(ctx);
    for (auto& day : t.Coverage)
        day.fill(0);
    RecountCoverage(t);
    ShowEmployeeTerms(ctx);
    RecalcTotals(ctx);
}

void LoadShiftRequirements(Context& ctx, int dept) {
    for (int k = 0; k < kWeekShifts; ++k) {
        const QString key = QStringLiteral("ShiftReq") + NumberForm(dept * kWeekShifts + k + 1);
        ctx.t.ShiftReq[static_cast<size_t>(k)] = ctx.settings.ReadINIString(key, QStringLiteral("1"));
    }
}

void NewSchedule(Context& ctx) {
    Tables& t = ctx.t;
    const BusyPointer busy(ctx.status);
    ctx.status.setText(QStringLiteral("Creating New Schedule..."));
    Status read;
    Status written;
    Status database;
    {
        // The employee file is read and written back as one step while no
        // other program changes it, from the count it holds now.
        const DataLockHold hold(ctx.lock, t);
        if (!hold) {
            read = hold.status();
        } else if (auto counts = ReadEmployeeCounts(t.CfgFile); counts && QFileInfo(t.CfgFile).isFile()) {
            t.EmpCount = counts->count;
            t.LastEmpId = std::max(t.LastEmpId, counts->lastId);
        }
        ScheduleGrid::Batch batch(ctx.grid);
        t.SchedEmpCount = t.EmpCount;
        const Status built = StartWeekRows(ctx);
        if (read)
            read = built;
        // Never write back a file that could not be read: the table may not
        // be what the file holds. The new week starts from the permanent
        // availability, so its rows are taken with it and marked once; the
        // file is written back beside the rest of the week, which only
        // reads the employee table from here on, and only when that changes
        // the file.
        std::thread writing;
        if (read && ResetWeekAvailability(t))
            writing = std::thread([&t, &written] { written = WriteWeekAvailability(t); });
        OrderWeekRows(ctx, database);
        LoadShiftRequirements(ctx, t.SchedDept);
        ShowRequirements(ctx);
        RecalcTotals(ctx);
        ShowEmployeeTerms(ctx);
        if (writing.joinable())
            writing.join();
    }
    ctx.grid.setCaption(QStringLiteral("Untitled"));
    t.PrevSchedFile.clear();
    t.HasFile = false;
    MarkWeekChanged(t);
    t.WeekOpen = true;
    ++t.WeekNumber;
    EnableScheduleCommands(ctx);
    if (!read)
        ShowError(ctx.prompts, read.error());
    if (!written)
        ShowError(ctx.prompts, written.error());
    if (!database)
        ShowDatabaseNote(ctx, database.error());
    ctx.status.setText(QStringLiteral("Ready"));
}

Status ScheduleWeek(Context& ctx, const std::function<void(int)>& progress, const WeekRules* rules) {
    Tables& t = ctx.t;
    Status read;
    ScheduleGrid::Batch batch(ctx.grid);
    t.SchedEmpCount = t.EmpCount;
    SizeGridForWeek(ctx);
    ClearGrid(ctx);
    ResetWeekArrays(t);
    ShowRowLabels(ctx);
    ShowWeekDates(ctx);
    read = ReadEmployeeFile(t);
    progress(10);
    Status database;
    OrderWeekRows(ctx, database);
    if (!database)
        ShowDatabaseNote(ctx, database.error());
    progress(20);
    // The minors are those of the employee file as it was just read.
    std::optional<WeekRules> kept;
    if (rules) {
        kept = *rules;
        FindMinors(*kept, t);
    }
    ShuffleDays(t, ctx.random);
    ShowRequirements(ctx);
    progress(30);

    const int rows = std::min(t.SchedEmpCount, static_cast<int>(t.SchedEmp.size()));
    int done = 30;
    ShiftTexts texts(t.TimeLabel);
    // Who takes part on a day does not change while the week fills: asked
    // once, each shift then tries only them, in row order, instead of
    // reading every record again.
    std::array<std::vector<int>, 7> taking;
    for (int d = 0; d < 7; ++d)
        for (int e = 0; e < rows; ++e)
            if (TakesPart(t, e, d))
                taking[static_cast<size_t>(d)].push_back(e);
    for (int i = 0; i < 7; ++i) {
        const int d = t.DayOrder[static_cast<size_t>(i)];
        for (int s = 0; s < 3; ++s) {
            // The count is compared with the requirement as written, so
            // "2.5" asks for 3; a requirement beyond the employees ends
            // with the last of them.
            const double req = LeadingNumber(t.ShiftReq[static_cast<size_t>(d) * 3 + static_cast<size_t>(s)]);
            std::int16_t& covered = t.Coverage[static_cast<size_t>(d)][static_cast<size_t>(s)];
            covered = 0;
            for (const int e : taking[static_cast<size_t>(d)]) {
                if (!(covered < req))
                    break;
                TryEmployee(ctx, texts, kept ? &*kept : nullptr, e, d, s);
            }
        }
        progress(done += 10);
    }

    ShowEmployeeTerms(ctx);
    RecalcTotals(ctx);
    return read;
}

bool AskToClearWeek(Context& ctx) {
    const int answer = ctx.prompts.messageBox(
        kClearQuestion, Msg::OkCancel + Msg::Exclamation + Msg::DefaultButton2, QStringLiteral("Quorvant"));
    return answer == Msg::IdOk;
}

bool AutoSchedule(Context& ctx) {
    if (!AskToClearWeek(ctx))
        return false;

    ctx.status.setBusy(true);
    ctx.status.setProgressVisible(true);
    ctx.status.setProgress(0);
    // Without the database the rules are off; the Warnings panel says why.
    const LoadedRules rules = LoadWeekRules(ctx);
    const Status read = ScheduleWeek(
        ctx, [&ctx](int percent) { ctx.status.setProgress(percent); }, &rules.week);
    ctx.status.setProgressVisible(false);
    // The cleared grid left the current cell on no day cell.
    UpdateEditCommands(ctx);
    if (!read)
        ShowError(ctx.prompts, read.error());
    ctx.status.setBusy(false);
    return true;
}

}  // namespace qv
