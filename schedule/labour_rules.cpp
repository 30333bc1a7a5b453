/*
 * Keeps the labour limits in the program's database and bends automatic scheduling to them.
 * LoadWeekRules gathers what one week needs: the days off, the settings, the minors, and how the
 * week before ended, found through the file name RememberWeekFile recorded for it. The resulting
 * WeekRules then serves two paths: KeepRules cuts or refuses a single shift, while
 * ApplyRulesToProblem narrows a staffing problem before it is solved and DropRuleBreaks trims the
 * solved week. Times are half-hour slots counted from the start of the day, and lengths in hours
 * are turned into slots before they are compared.
 */
#include "schedule/labour_rules.h"

#include "model/schedule_file.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "schedule/file_commands.h"
#include "schedule/grid_build.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Rest across midnight is 48 less the end slot plus the next start: an end at 38 and a start at 12
// leave 22 slots, or 11 hours.
constexpr int kDaySlots = 48;
// The minors' age shares the table with the rules, so this key must differ from everything RuleKey
// returns.
const QString kMinorAgeKey = QStringLiteral("minor_age");

int Slots(double hours) {
    // A limit of so many hours allows that many half hours and no more; the
    // small allowance keeps 7.5 typed as 7.4999... from losing a half hour.
    return static_cast<int>(std::floor(hours * 2 + 1e-6));
}

// Rest is asked for in whole half hours or more: 10.2 hours needs 21.
int RestSlots(const LabourRules& r) {
    // The allowance is taken off here, so that 11 hours held as a hair more than 11 still asks for
    // 22 slots and not 23.
    return static_cast<int>(std::ceil(r[Rule::MinRest].value * 2 - 1e-6));
}

// Days count from 0 for Sunday, which makes 1 to 5 Monday to Friday.
bool SchoolDay(int d) {
    return d >= 1 && d <= 5;
}

// Null stands both for a day without a shift and for a day outside the week, so the loops in
// KeepRules may step past either end without a check of their own.
const ShiftCell* Given(const Tables& t, int e, int d) {
    if (d < 0 || d > 6)
        return nullptr;
    const ShiftCell& cell = t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)];
    return cell.flag != 0 ? &cell : nullptr;
}

// The end slot a shift of employee e from start may reach on day d under
// the limits of that day alone.
int DayEnd(const Tables& t, const WeekRules& w, int e, int d, int start, int end) {
    // Each limit can only lower the end, so their order does not matter. A minor's shift from 20
    // to 44 on a Monday, with 10 hours a day, 38 as the latest end and 3 hours on a school day,
    // goes to 40, then 38, then 26. The result may lie at or before start, as when a minor would
    // start at 40, and callers must take that as no shift.
    const LabourRules& r = w.rules;
    if (r.on(Rule::MaxDayHours))
        end = std::min(end, start + Slots(r[Rule::MaxDayHours].value));
    if (r.minorsOn() && w.isMinor(t.SchedEmp[static_cast<size_t>(e)].empId)) {
        if (r.on(Rule::MinorLatestEnd))
            end = std::min(end, static_cast<int>(r[Rule::MinorLatestEnd].value));
        if (r.on(Rule::MinorSchoolDay) && SchoolDay(d))
            end = std::min(end, start + Slots(r[Rule::MinorSchoolDay].value));
    }
    return end;
}

bool OffOn(const WeekRules& w, std::int16_t id, int d) {
    if (w.daysOff.empty())
        return false;
    const auto found = w.daysOff.find(id);
    return found != w.daysOff.end() && found->second[static_cast<size_t>(d)];
}

}  // namespace

// Only the values are filled in; each rule stays off, so a fresh object limits nothing.
LabourRules::LabourRules() {
    // What each rule is set to when it is first switched on.
    (*this)[Rule::MinRest].value = 11;
    (*this)[Rule::MaxDaysInRow].value = 6;
    (*this)[Rule::MaxDayHours].value = 10;
    (*this)[Rule::MinorSchoolDay].value = 3;
    (*this)[Rule::MinorSchoolWeek].value = 18;
    (*this)[Rule::MinorLatestEnd].value = 38;
}

// The settings come in by value, so the caller's own copy stays as it was until it takes the
// result.
LabourRules LabourRules::UsFederalMinors(LabourRules from) {
    from.minorAge = 16;
    from[Rule::MinorSchoolDay] = {true, 3};
    from[Rule::MinorSchoolWeek] = {true, 18};
    from[Rule::MinorLatestEnd] = {true, 38};
    return from;
}

// The keys stand in the order of the Rule enum and are looked up by its number, so a new rule
// needs its key at the same position. Saved rows are matched by this text.
QString RuleKey(Rule r) {
    static const char* const keys[] = {"min_rest_hours",          "max_days_in_row",
                                       "max_day_hours",           "minor_school_day_hours",
                                       "minor_school_week_hours", "minor_latest_end_slot"};
    return QLatin1String(keys[static_cast<size_t>(r)]);
}

// Takes month, day and year in that order, whether slashes, dashes or dots part them. The calendar
// check is left to QDate, which refuses a February 30.
std::optional<QDate> BirthDate(const QString& text, const QDate& onDay) {
    QString compact = text.trimmed();
    compact.replace(u'-', u'/');
    compact.replace(u'.', u'/');
    const QStringList parts = compact.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3] = {};
    const int month = parts[0].trimmed().toInt(&ok[0]);
    const int day = parts[1].trimmed().toInt(&ok[1]);
    int year = parts[2].trimmed().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || year < 0)
        return std::nullopt;
    // The number of digits typed decides, not the value. For a week in 2030, 12 becomes 2012,
    // while 85 first becomes 2085, lies after onDay and drops back to 1985.
    if (parts[2].trimmed().size() <= 2) {
        const int century = onDay.isValid() ? onDay.year() / 100 * 100 : 2000;
        year += century;
        const QDate guess(year, month, day);
        if (guess.isValid() && onDay.isValid() && guess > onDay)
            year -= 100;
    }
    const QDate born(year, month, day);
    return born.isValid() ? std::optional<QDate>(born) : std::nullopt;
}

// The birthday itself ends the younger age: on the sixteenth birthday the answer for 16 is already
// false. An invalid date on either side also gives false.
bool YoungerThan(const QDate& born, const QDate& day, int age) {
    return born.isValid() && day.isValid() && day < born.addYears(age);
}

// Reading starts from the constructor's settings, so a rule without a row stays off with its first
// value.
Result<LabourRules> ReadLabourRules(Database& db) {
    LabourRules rules;
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT rule, enabled, value FROM labour_rules")))
        return db.failure(q.lastError());
    while (q.next()) {
        const QString key = q.value(0).toString();
        const double value = q.value(2).toDouble();
        if (key == kMinorAgeKey) {
            // Whatever number is stored ends up as one of the two ages: 17 and above read as 18,
            // anything else as 16.
            rules.minorAge = value >= 17 ? 18 : 16;
            continue;
        }
        for (int i = 0; i < kRuleCount; ++i) {
            // A negative or non-finite value is passed over together with its enabled flag, which
            // leaves that rule as it was, and a key that matches no rule has no effect.
            if (key == RuleKey(static_cast<Rule>(i)) && std::isfinite(value) && value >= 0)
                rules.rules[static_cast<size_t>(i)] = {q.value(1).toInt() != 0, value};
        }
    }
    return rules;
}

// The rules and the minors' age go through one transaction and one prepared statement that is
// bound again for each row. The first row that fails ends the writing and hands its error back.
Status WriteLabourRules(Database& db, const LabourRules& rules) {
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO labour_rules (rule, enabled, value) "
                                      "VALUES (?, ?, ?)")))
            return db.failure(q.lastError());
        const auto put = [&](const QString& key, bool on, double value) -> Status {
            q.bindValue(0, key);
            q.bindValue(1, on ? 1 : 0);
            q.bindValue(2, value);
            if (!q.exec())
                return db.failure(q.lastError());
            return {};
        };
        for (int i = 0; i < kRuleCount; ++i) {
            const RuleSetting& s = rules.rules[static_cast<size_t>(i)];
            if (Status done = put(RuleKey(static_cast<Rule>(i)), s.on, s.value); !done)
                return done;
        }
        // The age travels in the value column; its enabled flag is written as off and is not
        // looked at by ReadLabourRules.
        return put(kMinorAgeKey, false, rules.minorAge);
    });
}

Result<std::unique_ptr<Database>> OpenRulesDatabase(const Context& ctx) {
    const QString file = DatabaseFile(ctx);
    if (file.isEmpty())
        return Error{QStringLiteral("Cannot use the database"), QStringLiteral("There is no data folder.")};
    return Database::Open(file);
}

// SchedDept is checked at both ends before it serves as an index. The key holds the department's
// name and not its number, so it follows the name.
std::optional<WeekKey> KeyOfWeek(const Tables& t) {
    const QDate sunday = WeekStartDate(t.WeekStart);
    if (!sunday.isValid() || t.SchedDept < 0 || static_cast<size_t>(t.SchedDept) >= t.DeptNames.size())
        return std::nullopt;
    return WeekKey{t.DeptNames[static_cast<size_t>(t.SchedDept)], sunday};
}

Status RecordWeekFile(Database& db, const WeekKey& week, const QString& file) {
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        if (!q.prepare(QStringLiteral(
                "INSERT OR REPLACE INTO week_files (dept, week_start, file) VALUES (?, ?, ?)")))
            return db.failure(q.lastError());
        q.bindValue(0, week.dept);
        // The date is stored as ISO text, and WeekFileOf has to bind it in the same form or the
        // row is not found.
        q.bindValue(1, week.sunday.toString(Qt::ISODate));
        q.bindValue(2, file);
        if (!q.exec())
            return db.failure(q.lastError());
        return {};
    });
}

Result<QString> WeekFileOf(Database& db, const WeekKey& week) {
    QSqlQuery q(db.connection());
    if (!q.prepare(QStringLiteral("SELECT file FROM week_files WHERE dept = ? AND week_start = ?")))
        return db.failure(q.lastError());
    q.bindValue(0, week.dept);
    q.bindValue(1, week.sunday.toString(Qt::ISODate));
    if (!q.exec())
        return db.failure(q.lastError());
    // A week without a record gives an empty string and no error, so callers have to test for
    // both.
    return q.next() ? q.value(0).toString() : QString();
}

void RememberWeekFile(const Context& ctx) {
    const std::optional<WeekKey> key = KeyOfWeek(ctx.t);
    if (!key || ctx.t.SchedFile.isEmpty())
        return;
    // LoadWeekRules looks this record up when the week seven days later is open. A failed write is
    // ignored because it only leaves that week without the tails of this one.
    if (auto db = OpenRulesDatabase(ctx))
        (void)RecordWeekFile(**db, *key, ctx.t.SchedFile);
}

std::optional<std::unordered_map<std::int16_t, WeekTail>> TailsOfWeekFile(const QString& file,
                                                                          const QDate& sunday) {
    const Result<ScheduleFileData> week = ReadScheduleFile(file);
    // A file saved over with another week says nothing of this one.
    if (!week || WeekStartDate(week->weekStart) != sunday)
        return std::nullopt;
    std::unordered_map<std::int16_t, WeekTail> tails;
    const size_t n = std::min(week->cells.size(), week->ids.size());
    for (size_t i = 0; i < n; ++i) {
        WeekTail tail;
        // Counts back from Saturday to the first free day: shifts on Monday, Thursday, Friday and
        // Saturday give 3, and a free Saturday gives 0 whatever came before it.
        for (int d = 6; d >= 0 && week->cells[i][static_cast<size_t>(d)].flag != 0; --d)
            ++tail.daysInRow;
        if (week->cells[i][6].flag != 0)
            tail.saturdayEnd = week->cells[i][6].end;
        // Employees with a free Saturday get no entry, since WeekRules::tail answers for them with
        // the same values, 0 days and no end.
        if (tail.daysInRow > 0)
            tails[week->ids[i]] = tail;
    }
    return tails;
}

// Needs rules.sunday and the settings in place. Age is judged once for the whole week, so someone
// who turns 16 on the Wednesday counts as a minor through Saturday. An employee whose birth date
// cannot be read is not listed. The list is cleared first, so the call can be repeated after the
// settings change.
void FindMinors(WeekRules& rules, const Tables& t) {
    rules.minors.clear();
    if (!rules.rules.minorsOn())
        return;
    for (const EmployeeRecord& emp : t.SchedEmp) {
        const std::optional<QDate> born = BirthDate(emp.birthDate.text(), rules.sunday);
        if (born && YoungerThan(*born, rules.sunday, rules.rules.minorAge))
            rules.minors[emp.empId] = true;
    }
}

// The days off come from the tables before the database is opened, so they are in the result even
// when a later step fails and the rules stay off.
LoadedRules LoadWeekRules(const Context& ctx) {
    LoadedRules loaded;
    WeekRules& w = loaded.week;
    w.sunday = WeekStartDate(ctx.t.WeekStart);
    // The days off the week was built with: never filled, and flagged where
    // a shift given before is on one.
    for (const auto& [id, days] : ctx.t.DaysOff) {
        std::array<bool, 7> off{};
        for (size_t d = 0; d < off.size(); ++d)
            off[d] = days[d].has_value();
        w.daysOff[static_cast<std::int16_t>(id)] = off;
    }
    Result<std::unique_ptr<Database>> db = OpenRulesDatabase(ctx);
    if (!db) {
        loaded.problem = db.error();
        return loaded;
    }
    Result<LabourRules> rules = ReadLabourRules(**db);
    if (!rules) {
        loaded.problem = rules.error();
        return loaded;
    }
    w.rules = *rules;
    FindMinors(w, ctx.t);
    const std::optional<WeekKey> key = KeyOfWeek(ctx.t);
    // Only these two rules look back past Sunday; with both off the earlier week's file is not
    // read.
    if (key && (w.rules.on(Rule::MinRest) || w.rules.on(Rule::MaxDaysInRow))) {
        const WeekKey before{key->dept, key->sunday.addDays(-7)};
        const Result<QString> file = WeekFileOf(**db, before);
        // A failed lookup, a missing record or an unreadable file leaves priorKnown false and is
        // not reported as a problem.
        if (file && !file->isEmpty()) {
            if (auto tails = TailsOfWeekFile(ScheduleDiskPath(ctx, *file), before.sunday)) {
                w.prior = std::move(*tails);
                w.priorKnown = true;
            }
        }
    }
    return loaded;
}

std::optional<std::pair<int, int>> KeepRules(const Tables& t, const WeekRules& w, int e, int d, int start,
                                             int end) {
    // The start is never moved; only the end may come earlier. The cuts are made before the
    // refusals because the minimum length and the rest after the shift depend on the final end.
    const LabourRules& r = w.rules;
    const EmployeeRecord& emp = t.SchedEmp[static_cast<size_t>(e)];
    if (OffOn(w, emp.empId, d))
        return std::nullopt;
    end = DayEnd(t, w, e, d, start, end);
    if (r.minorsOn() && r.on(Rule::MinorSchoolWeek) && w.isMinor(emp.empId)) {
        // EmpHours must not yet count the shift being asked for, or it would be taken off twice.
        // With 18 hours allowed and 15.5 given, 36 less 31 leaves 5 slots, so a start at 20 ends
        // by 25. A used-up week puts the end at or before the start, which is refused below.
        const int left = Slots(r[Rule::MinorSchoolWeek].value) -
                         static_cast<int>(std::lround(t.EmpHours[static_cast<size_t>(e)] * 2));
        end = std::min(end, start + left);
    }
    // A shift cut below the employee's own minimum is refused, not given short: 7 slots are 3.5
    // hours and fail a minimum of 4.
    if (end <= start || (end - start) * 0.5 < emp.minDayHours)
        return std::nullopt;

    if (r.on(Rule::MinRest)) {
        const int rest = RestSlots(r);
        const WeekTail tail = w.tail(emp.empId);
        const ShiftCell* before = Given(t, e, d - 1);
        // On Sunday the shift before is the Saturday of the earlier week, and -1 means there was
        // none. A Saturday end at 44 and a Sunday start at 14 leave 18 slots, too few when 22 are
        // asked for.
        const int beforeEnd = before ? before->end : (d == 0 ? tail.saturdayEnd : -1);
        if (beforeEnd >= 0 && kDaySlots - beforeEnd + start < rest)
            return std::nullopt;
        if (const ShiftCell* after = Given(t, e, d + 1); after && kDaySlots - end + after->start < rest)
            return std::nullopt;
    }
    if (r.on(Rule::MaxDaysInRow)) {
        // The new day may join two runs: with Monday, Tuesday, Thursday and Friday given, adding
        // Wednesday makes 5 in a row.
        int run = 1;
        int k = d - 1;
        for (; Given(t, e, k); --k)
            ++run;
        // k falls below 0 only when each day back to Sunday has a shift, and only then does the
        // run reach into the week before. With 3 days there, Sunday and Monday given and Tuesday
        // asked for, the run is 6.
        if (k < 0)
            run += w.tail(emp.empId).daysInRow;
        for (k = d + 1; Given(t, e, k); ++k)
            ++run;
        if (run > static_cast<int>(r[Rule::MaxDaysInRow].value))
            return std::nullopt;
    }
    return std::pair{start, end};
}

void ApplyRulesToProblem(StaffingProblem& p, const Tables& t, const WeekRules& w) {
    const LabourRules& r = w.rules;
    // The rules that bind one day to the next go to the solver itself; the
    // rest of the week before is kept by DropRuleBreaks afterwards.
    if (r.on(Rule::MinRest))
        p.rules.minRestSlots = RestSlots(r);
    if (r.on(Rule::MaxDaysInRow)) {
        p.rules.maxDaysInRow = static_cast<int>(std::lround(r[Rule::MaxDaysInRow].value));
        // p.staff and SchedEmp are taken to be in the same order, the same index meaning the same
        // employee.
        for (size_t e = 0; e < p.staff.size() && e < t.SchedEmp.size(); ++e)
            p.staff[e].daysBefore = w.tail(t.SchedEmp[e].empId).daysInRow;
    }
    if (!r.on(Rule::MaxDayHours) && !r.minorsOn() && w.daysOff.empty())
        return;
    // This has to come before solving, because a StaffingWeek is matched to the choices by
    // position and removing some moves the others.
    std::erase_if(p.choices, [&](StaffingChoice& c) {
        if (OffOn(w, t.SchedEmp[static_cast<size_t>(c.emp)].empId, c.day))
            return true;
        const int end = DayEnd(t, w, c.emp, c.day, c.start, c.start + c.length);
        if (end - c.start < c.length) {
            c.length = end - c.start;
            // A minCut stays only while it is below the length: 8 outlives a cut from 16 to 12 but
            // is cleared by a cut to 6.
            if (c.minCut >= c.length)
                c.minCut = 0;
        }
        return c.length <= 0 || c.length * 0.5 < t.SchedEmp[static_cast<size_t>(c.emp)].minDayHours;
    });
    // The early return above cannot skip this part, since minorsOn is true whenever
    // MinorSchoolWeek is on.
    if (!r.on(Rule::MinorSchoolWeek))
        return;
    for (size_t e = 0; e < p.staff.size() && e < t.SchedEmp.size(); ++e) {
        if (!w.isMinor(t.SchedEmp[e].empId))
            continue;
        StaffingEmployee& s = p.staff[e];
        s.weekSlots = std::min(s.weekSlots, Slots(r[Rule::MinorSchoolWeek].value));
        // The minimum follows the maximum down, or the week would ask for more than it allows.
        // From 60 and 40 slots, an 18-hour limit makes both 36.
        s.minWeekSlots = std::min(s.minWeekSlots, s.weekSlots);
    }
}

// Goes through each employee's week from Sunday on and keeps the earlier shift of a pair that
// clashes. Decisions build on each other: a shift taken out counts as a free day for the days
// after it.
int DropRuleBreaks(const StaffingProblem& p, StaffingWeek& week, const Tables& t, const WeekRules& w) {
    const LabourRules& r = w.rules;
    if (!r.on(Rule::MinRest) && !r.on(Rule::MaxDaysInRow))
        return 0;
    // For every employee and day, the choice given that day.
    std::vector<std::array<int, 7>> given(p.staff.size());
    for (auto& days : given)
        days.fill(-1);
    // A value above 0 in week is the slots given to that choice. One given choice per employee and
    // day is assumed; of two, only the later would be looked at.
    for (size_t c = 0; c < p.choices.size() && c < week.size(); ++c) {
        if (week[c] > 0)
            given[static_cast<size_t>(p.choices[c].emp)][static_cast<size_t>(p.choices[c].day)] =
                static_cast<int>(c);
    }
    int dropped = 0;
    for (size_t e = 0; e < given.size() && e < t.SchedEmp.size(); ++e) {
        const WeekTail tail = w.tail(t.SchedEmp[e].empId);
        int lastEnd = tail.saturdayEnd;
        int run = tail.daysInRow;
        for (size_t d = 0; d < 7; ++d) {
            const int c = given[e][d];
            if (c < 0) {
                lastEnd = -1;
                run = 0;
                continue;
            }
            const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
            const bool rested =
                !r.on(Rule::MinRest) || lastEnd < 0 || kDaySlots - lastEnd + ch.start >= RestSlots(r);
            const bool inRow =
                !r.on(Rule::MaxDaysInRow) || run + 1 <= static_cast<int>(r[Rule::MaxDaysInRow].value);
            // With at most 6 days in a row, 4 worked before Sunday and shifts all week, Sunday and
            // Monday make 5 and 6, Tuesday is taken out, and Wednesday starts again at 1.
            if (!rested || !inRow) {
                week[static_cast<size_t>(c)] = 0;
                ++dropped;
                lastEnd = -1;
                run = 0;
                continue;
            }
            // The end comes from the solved slots and not from the choice's own length, because
            // the solved week may hold a different number.
            lastEnd = ch.start + week[static_cast<size_t>(c)];
            ++run;
        }
    }
    return dropped;
}

}  // namespace qv
