/*
 * Finds where the open week breaks the labour rules and shows it, without changing a shift.
 * CheckWeek runs CheckRow over the rows from the top, so its warnings come ordered by row and then
 * by day, and WarningMarks::show depends on that order to compare them with the previous ones.
 * Warnings a user has accepted are stored under department, week, employee, day and kind; they
 * vanish from the grid's marks but stay in WarningLines with a note.
 */
#include "schedule/rule_checks.h"

#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/database.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>

namespace qv {

namespace {

constexpr int kDaySlots = 48;

const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// Rounds the same way as the limits of automatic scheduling, and RestSlots does too. If the two
// drifted apart, a shift cut exactly to its limit could still be warned about.
int Slots(double hours) {
    return static_cast<int>(std::floor(hours * 2 + 1e-6));
}

int RestSlots(const LabourRules& r) {
    return static_cast<int>(std::ceil(r[Rule::MinRest].value * 2 - 1e-6));
}

// AvailFlag belongs in the bound because CheckRow reads it by row without a check of its own.
int RowCount(const Tables& t) {
    return static_cast<int>(std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(),
                                      t.Sched.size(), t.AvailFlag.size()}));
}

}  // namespace

// The row must be below RowCount. Warnings are added to the end of out, which is not cleared, and
// one day can bring several of them.
void CheckRow(const Tables& t, const WeekRules& w, int e, std::vector<RuleWarning>& out) {
    const auto ei = static_cast<size_t>(e);
    const WeekCells& cells = t.Sched[ei];
    const std::int16_t id = t.SchedEmp[ei].empId;
    const LabourRules& r = w.rules;
    const bool restOn = r.on(Rule::MinRest);
    const bool rowOn = r.on(Rule::MaxDaysInRow);
    // Without either rule the empty tail is enough, and its -1 and 0 mean that nothing carries
    // over from Saturday.
    const WeekTail tail = restOn || rowOn ? w.tail(id) : WeekTail{};
    const bool youngWorker = r.minorsOn() && w.isMinor(id);
    const auto off = w.daysOff.find(id);
    const std::array<bool, 7>* daysOff = off == w.daysOff.end() ? nullptr : &off->second;

    const auto add = [&](int d, WarningKind kind, double value) {
        out.push_back({e, d, kind, static_cast<float>(value)});
    };
    // The week before flows in here, so Sunday is measured against that Saturday as any other day
    // is against the one before it.
    int lastEnd = tail.saturdayEnd;
    int run = tail.daysInRow;
    bool runTold = false;
    int weekSlots = 0;
    bool overtimeTold = false;
    bool schoolWeekTold = false;
    for (int d = 0; d < 7; ++d) {
        const ShiftCell& c = cells[static_cast<size_t>(d)];
        // A free day ends the run and clears the last end, so rest is only measured between
        // neighbouring days. The week's total is kept.
        if (c.flag == 0) {
            lastEnd = -1;
            run = 0;
            runTold = false;
            continue;
        }
        const int length = c.end - c.start;
        weekSlots += length;
        if (daysOff && (*daysOff)[static_cast<size_t>(d)])
            add(d, WarningKind::TimeOff, 0);
        // An end at 46 and a start at 18 leave 20 slots, which is reported as 10 hours when 11 are
        // asked for; a start at 20 would just do.
        if (restOn && lastEnd >= 0 && kDaySlots - lastEnd + c.start < RestSlots(r))
            add(d, WarningKind::Rest, (kDaySlots - lastEnd + c.start) * 0.5);
        ++run;
        // A run is told once, on the first day past the most.
        if (rowOn && !runTold && run > static_cast<int>(r[Rule::MaxDaysInRow].value)) {
            // With 5 days worked before Sunday and at most 6 allowed, Sunday makes 6 and Monday is
            // told with the value 7. Further days of that run stay silent.
            add(d, WarningKind::DaysInRow, run);
            runTold = true;
        }
        if (r.on(Rule::MaxDayHours) && length > Slots(r[Rule::MaxDayHours].value))
            add(d, WarningKind::DayHours, length * 0.5);
        if (youngWorker) {
            if (r.on(Rule::MinorSchoolDay) && d >= 1 && d <= 5 &&
                length > Slots(r[Rule::MinorSchoolDay].value))
                add(d, WarningKind::MinorSchoolDay, length * 0.5);
            // Every day's shift counts towards the school week, Sunday and Saturday included. With
            // 18 hours allowed and 4 hours each from Monday to Friday, the total passes the limit
            // on Friday, and that day is told with 20.
            if (r.on(Rule::MinorSchoolWeek) && !schoolWeekTold &&
                weekSlots > Slots(r[Rule::MinorSchoolWeek].value)) {
                add(d, WarningKind::MinorSchoolWeek, weekSlots * 0.5);
                schoolWeekTold = true;
            }
            // Ending exactly on the limit is allowed. The value kept is an end slot, not hours,
            // and WarningRule turns it into a time of day.
            if (r.on(Rule::MinorLatestEnd) && c.end > static_cast<int>(r[Rule::MinorLatestEnd].value))
                add(d, WarningKind::MinorLatestEnd, c.end);
        }
        // Overtime hangs on no rule and is checked for everybody. It is told once, on the day that
        // crosses the threshold, with the hours up to and including that day.
        if (!overtimeTold && weekSlots * 0.5 > kOvertimeHours) {
            add(d, WarningKind::Overtime, weekSlots * 0.5);
            overtimeTold = true;
        }
        if (t.AvailFlag[ei][static_cast<size_t>(d)] == 0)
            add(d, WarningKind::NotAvailable, 0);
        lastEnd = c.end;
    }
}

std::vector<RuleWarning> CheckWeek(const Tables& t, const WeekRules& rules) {
    std::vector<RuleWarning> out;
    const int rows = RowCount(t);
    for (int e = 0; e < rows; ++e)
        CheckRow(t, rules, e, out);
    return out;
}

// The keys follow the order of WarningKind and are what the database stores, so an entry changed
// here no longer matches rows saved under the old text.
QString WarningKey(WarningKind kind) {
    static const char* const keys[] = {
        "time_off",         "rest",     "days_in_row",  "day_hours", "minor_school_day", "minor_school_week",
        "minor_latest_end", "overtime", "not_available"};
    return QLatin1String(keys[static_cast<size_t>(kind)]);
}

// The measured value comes from the warning but the limit from the rules passed in, so these
// should be the rules the week was checked with.
QString WarningRule(const WeekRules& w, const RuleWarning& x, const Regional& regional) {
    const LabourRules& r = w.rules;
    const auto n = [&](double v) { return regional.plainNumber(static_cast<float>(v)); };
    const auto limit = [&](Rule rule) { return n(r[rule].value); };
    // Built on the first call and kept. There are 49 labels for 48 slots because a shift may end
    // at 48, the end of the day.
    static const std::array<QString, 49> labels = SlotTexts();
    const auto slot = [](double v) {
        // The latest end is a stored setting and may lie beyond the table, so it is held to the
        // labels there are.
        const int i = std::clamp(static_cast<int>(v), 0, 48);
        return labels[static_cast<size_t>(i)];
    };
    switch (x.kind) {
        case WarningKind::TimeOff:
            return QStringLiteral("Time off scheduled");
        case WarningKind::Rest:
            return QStringLiteral("Too little rest: %1 hours since the shift before (at least %2)")
                .arg(n(x.value), limit(Rule::MinRest));
        case WarningKind::DaysInRow:
            return QStringLiteral("Too many days in a row: %1 (at most %2)")
                .arg(n(x.value), limit(Rule::MaxDaysInRow));
        case WarningKind::DayHours:
            return QStringLiteral("Too many hours in a day: %1 (at most %2)")
                .arg(n(x.value), limit(Rule::MaxDayHours));
        case WarningKind::MinorSchoolDay:
            return QStringLiteral("Minor's limit: %1 hours on a school day (at most %2)")
                .arg(n(x.value), limit(Rule::MinorSchoolDay));
        case WarningKind::MinorSchoolWeek:
            return QStringLiteral("Minor's limit: %1 hours in a school week (at most %2)")
                .arg(n(x.value), limit(Rule::MinorSchoolWeek));
        case WarningKind::MinorLatestEnd:
            return QStringLiteral("Minor's limit: works until %1 (until %2 at the latest)")
                .arg(slot(x.value), slot(r[Rule::MinorLatestEnd].value));
        case WarningKind::Overtime:
            return QStringLiteral("Overtime: %1 hours in the week (above %2)")
                .arg(n(x.value), n(kOvertimeHours));
        case WarningKind::NotAvailable:
            return QStringLiteral("Scheduled on a day not available");
    }
    return {};
}

QString WarningText(const Tables& t, const WeekRules& rules, const RuleWarning& w, const Regional& regional) {
    const EmployeeRecord& emp = t.SchedEmp[static_cast<size_t>(w.row)];
    QString name = DisplayName(emp).trimmed();
    // A row without a usable name is called by its number, counted from 1.
    if (name.isEmpty() || IsNoEmployee(emp))
        name = QStringLiteral("Row %1").arg(w.row + 1);
    return name + QStringLiteral(": ") + QLatin1String(kDayNames[static_cast<size_t>(w.day)]) +
           QStringLiteral(": ") + WarningRule(rules, w, regional);
}

// The id stands in for the row, so an acceptance still fits after the rows change places. The
// value is left out: a rest warning accepted at 10 hours stays accepted when the rest becomes 9.
std::tuple<std::int16_t, int, WarningKind> AcceptedKey(const Tables& t, const RuleWarning& w) {
    return {t.SchedEmp[static_cast<size_t>(w.row)].empId, w.day, w.kind};
}

Result<AcceptedWarnings> ReadAcceptedWarnings(Database& db, const WeekKey& week) {
    QSqlQuery q(db.connection());
    if (!q.prepare(QStringLiteral(
            "SELECT emp_id, day, rule FROM accepted_warnings WHERE dept = ? AND week_start = ?")))
        return db.failure(q.lastError());
    q.bindValue(0, week.dept);
    q.bindValue(1, week.sunday.toString(Qt::ISODate));
    if (!q.exec())
        return db.failure(q.lastError());
    AcceptedWarnings accepted;
    while (q.next()) {
        const QString key = q.value(2).toString();
        // NotAvailable has to remain the last kind, or kinds after it would not be read back. A
        // stored key that matches none is passed over.
        for (int k = 0; k <= static_cast<int>(WarningKind::NotAvailable); ++k) {
            if (key == WarningKey(static_cast<WarningKind>(k)))
                accepted.insert({static_cast<std::int16_t>(q.value(0).toInt()), q.value(1).toInt(),
                                 static_cast<WarningKind>(k)});
        }
    }
    return accepted;
}

Status SetWarningAccepted(Database& db, const WeekKey& week,
                          const std::tuple<std::int16_t, int, WarningKind>& key, bool accepted) {
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        const QString sql = accepted ? QStringLiteral(
                                           "INSERT OR IGNORE INTO accepted_warnings "
                                           "(dept, week_start, emp_id, day, rule) VALUES (?, ?, ?, ?, ?)")
                                     : QStringLiteral(
                                           "DELETE FROM accepted_warnings WHERE dept = ? AND "
                                           "week_start = ? AND emp_id = ? AND day = ? AND rule = ?");
        // Both statements take the same five values in the same order, so one set of binds serves
        // either. Removing an acceptance that is not stored is no error.
        if (!q.prepare(sql))
            return db.failure(q.lastError());
        q.bindValue(0, week.dept);
        q.bindValue(1, week.sunday.toString(Qt::ISODate));
        q.bindValue(2, std::get<0>(key));
        q.bindValue(3, std::get<1>(key));
        q.bindValue(4, WarningKey(std::get<2>(key)));
        if (!q.exec())
            return db.failure(q.lastError());
        return {};
    });
}

// Walks the previous and the new warnings side by side, one row at a time. Both lists must be
// sorted by row, as CheckWeek leaves them, or a row would be met in pieces and its marks
// overwritten.
void WarningMarks::show(ScheduleGrid& grid, const Tables& t, const WeekRules& rules,
                        const std::vector<RuleWarning>& warnings, const AcceptedWarnings& accepted,
                        const Regional& regional) {
    // Many warnings share their words (every employee just past 40 hours).
    std::map<std::pair<WarningKind, float>, QString> words;
    // The words are kept for this one call. Handing out references is sound because a std::map
    // does not move its entries when others are added.
    const auto rule = [&](const RuleWarning& w) -> const QString& {
        auto [at, made] = words.try_emplace({w.kind, w.value});
        if (made)
            at->second = WarningRule(rules, w, regional);
        return at->second;
    };
    // The marks of one row's day cells from its warnings before and now.
    const auto mark = [&](const RuleWarning* was, const RuleWarning* wasEnd, const RuleWarning* now,
                          const RuleWarning* nowEnd) {
        // At least one of the two ranges has to hold a warning, since the row is taken from it.
        // The grid may have fewer rows by now than when the earlier warnings were shown.
        const int row = t.FirstEmpRow + (was != wasEnd ? was->row : now->row);
        if (row >= grid.rowCount())
            return;
        std::array<QString, 7> texts;
        std::array<bool, 7> touched{};
        // Days that had a warning are touched even if none is left, so their text stays empty and
        // the old mark is removed.
        for (; was != wasEnd; ++was)
            touched[static_cast<size_t>(was->day)] = true;
        for (; now != nowEnd; ++now) {
            touched[static_cast<size_t>(now->day)] = true;
            // An accepted warning adds no words, but its day is already touched, so accepting the
            // last one on a day clears the mark.
            if (!accepted.empty() && accepted.contains(AcceptedKey(t, *now)))
                continue;
            QString& text = texts[static_cast<size_t>(now->day)];
            text = text.isEmpty() ? rule(*now) : text + QStringLiteral("; ") + rule(*now);
        }
        for (int d = 0; d < 7; ++d) {
            const int col = ScheduleGrid::kFirstDayCol + d;
            // A day without a warning before or now is left alone, and a mark that already reads
            // right is not set again.
            if (touched[static_cast<size_t>(d)] && grid.mark(row, col) != texts[static_cast<size_t>(d)])
                grid.setMark(row, col, texts[static_cast<size_t>(d)]);
        }
    };
    // Only the rows whose warnings changed are marked again, unless what
    // was accepted changed.
    const bool every = every_ || accepted != accepted_;
    // Cleared as soon as it is read, so a forced pass over the rows happens once.
    every_ = false;
    const RuleWarning* was = last_.data();
    const RuleWarning* wasEnd = was + last_.size();
    const RuleWarning* now = warnings.data();
    const RuleWarning* nowEnd = now + warnings.size();
    while (was != wasEnd || now != nowEnd) {
        // Takes the lowest row still waiting in either list. With rows 2 and 5 before and 3 and 5
        // now, it visits 2, 3 and 5; row 2 has only old warnings and loses its marks.
        const int row = was == wasEnd ? now->row : now == nowEnd ? was->row : std::min(was->row, now->row);
        const RuleWarning* wasRow = was;
        const RuleWarning* nowRow = now;
        while (was != wasEnd && was->row == row)
            ++was;
        while (now != nowEnd && now->row == row)
            ++now;
        // With both ends given, std::equal also compares the lengths, so a warning added or
        // removed counts as a change.
        if (every || !std::equal(wasRow, was, nowRow, now))
            mark(wasRow, was, nowRow, now);
    }
    // Kept for the next call, which compares against what was shown now.
    last_ = warnings;
    accepted_ = accepted;
}

// Accepted warnings keep their line with a note and are left out of the count only. The caller may
// pass null for open when it does not need that number.
QStringList WarningLines(const Tables& t, const WeekRules& rules, const std::vector<RuleWarning>& warnings,
                         const AcceptedWarnings& accepted, const Regional& regional, int* open) {
    QStringList lines;
    int count = 0;
    for (const RuleWarning& w : warnings) {
        const bool wasAccepted = accepted.contains(AcceptedKey(t, w));
        lines << WarningText(t, rules, w, regional) +
                     (wasAccepted ? QStringLiteral(" (accepted)") : QString());
        count += wasAccepted ? 0 : 1;
    }
    if (open)
        *open = count;
    return lines;
}

}  // namespace qv
