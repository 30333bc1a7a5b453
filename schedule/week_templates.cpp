/*
 * Keeps named week templates in the database and makes schedule files for a run of weeks from one
 * of them. A template is a list of employee, day, start and end, taken from the open week by
 * ShiftsOfWeek and stored by SaveTemplate. ApplyTemplate reads it back and, week by week, places
 * each shift in a copy of the tables, drops those that the employee's state, days off,
 * availability or labour rules refuse, and writes the file. What happened is collected in a
 * TemplateRun, which TemplateRunSummary turns into text. Names are trimmed before they are looked
 * up or stored.
 */
#include "schedule/week_templates.h"

#include "model/config_file.h"
#include "model/format.h"
#include "model/schedule_file.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "program/prompts.h"
#include "program/status_panel.h"
#include "schedule/archived_employees.h"
#include "schedule/calc.h"
#include "schedule/file_commands.h"
#include "schedule/labour_rules.h"
#include "schedule/time_off.h"
#include "schedule/week_build.h"
#include "schedule/week_time_off.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace qv {

namespace {

// Indexed by a shift's day, where 0 is Sunday.
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

Error NoTemplate(const QString& name) {
    return Error{QStringLiteral("No template is named \"%1\"").arg(name), {}};
}

// The template's row number, or 0 when there is none of that name.
Result<qint64> TemplateId(Database& db, QSqlDatabase& tx, const QString& name) {
    // The database does the comparison, so its own idea of equal names decides. Callers take 0 to
    // mean that the name is free.
    QSqlQuery q(tx);
    q.prepare(QStringLiteral("SELECT id FROM week_templates WHERE name = ?"));
    q.addBindValue(name);
    if (!q.exec())
        return db.failure(q.lastError());
    return q.next() ? q.value(0).toLongLong() : qint64{0};
}

Status WriteShifts(Database& db, QSqlDatabase& tx, qint64 id, const std::vector<TemplateShift>& shifts) {
    QSqlQuery q(tx);
    q.prepare(
        QStringLiteral("INSERT INTO template_shifts (template_id, employee_id, day, start_slot, end_slot) "
                       "VALUES (?, ?, ?, ?, ?)"));
    // The statement is prepared once and run for each shift; after each run the binding starts
    // again at the first placeholder, so the five values must keep the order of the columns. It
    // uses the caller's transaction, which a returned error reports to.
    for (const TemplateShift& s : shifts) {
        q.addBindValue(id);
        q.addBindValue(static_cast<int>(s.empId));
        q.addBindValue(s.day);
        q.addBindValue(static_cast<int>(s.start));
        q.addBindValue(static_cast<int>(s.end));
        if (!q.exec())
            return db.failure(q.lastError());
    }
    return {};
}

// The names the summary gives, looked up once: a season's summary may name
// many thousands of shifts.
class Names {
public:
    explicit Names(const Tables& t) : t_(t) {}
    QString operator()(std::int16_t id) {
        // The index is built at the first name asked for, so a summary without dropped shifts
        // never builds it. For an id that occurs twice the first entry counts. The tables are held
        // by reference and must outlive this object.
        if (index_.empty()) {
            for (size_t i = 0; i < t_.EmpTable.size(); ++i) {
                if (!IsNoEmployee(t_.EmpTable[i]))
                    index_.try_emplace(t_.EmpTable[i].empId, i);
            }
        }
        const auto found = index_.find(id);
        // An id without an entry still gets a readable name, such as "Employee 17".
        return found == index_.end() ? QStringLiteral("Employee %1").arg(id)
                                     : DisplayName(t_.EmpTable[found->second]).trimmed();
    }

private:
    const Tables& t_;
    std::unordered_map<std::int16_t, size_t> index_;
};

bool AnyRuleOn(const LabourRules& rules) {
    return std::any_of(rules.rules.begin(), rules.rules.end(), [](const RuleSetting& r) { return r.on; });
}

}  // namespace

QString TemplateNameProblem(const QString& name) {
    // Returns the first problem found, or an empty string for a usable name. Blanks around the
    // name don't count towards its length.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("A template needs a name.");
    if (trimmed.size() > kTemplateNameLength)
        return QStringLiteral("A template's name has at most %1 characters.").arg(kTemplateNameLength);
    if (std::any_of(trimmed.begin(), trimmed.end(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("A template's name cannot hold control characters.");
    return {};
}

std::vector<TemplateShift> ShiftsOfWeek(const Tables& t) {
    std::vector<TemplateShift> shifts;
    const size_t rows =
        std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(), t.Sched.size()});
    for (size_t e = 0; e < rows; ++e) {
        // Rows without an employee are left out, as are days whose flag is not set. The shift
        // number is not kept: ApplyTemplate finds it again from the start slot.
        if (IsNoEmployee(t.SchedEmp[e]))
            continue;
        for (int d = 0; d < 7; ++d) {
            const ShiftCell& c = t.Sched[e][static_cast<size_t>(d)];
            if (c.flag == kTrue)
                shifts.push_back({t.SchedEmp[e].empId, d, c.start, c.end});
        }
    }
    return shifts;
}

Status SaveTemplate(Database& db, const QString& name, const std::vector<TemplateShift>& shifts, bool replace,
                    qint64 nowMs) {
    const QString trimmed = name.trimmed();
    if (const QString problem = TemplateNameProblem(trimmed); !problem.isEmpty())
        return Error{QStringLiteral("Cannot save the template"), problem};
    // Looking up the name and writing happen in one transaction, so the answer to whether the name
    // is taken belongs to the same state that is then changed.
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        Result<qint64> id = TemplateId(db, tx, trimmed);
        if (!id)
            return id.error();
        QSqlQuery q(tx);
        if (*id != 0) {
            if (!replace)
                return Error{QStringLiteral("Cannot save the template \"%1\"").arg(trimmed),
                             QStringLiteral("A template of that name exists already.")};
            // Replacing keeps the template's row and id, and swaps its shifts for the new ones.
            // The name is written again too, because the stored spelling may differ from the one
            // just given.
            q.prepare(QStringLiteral("DELETE FROM template_shifts WHERE template_id = ?"));
            q.addBindValue(*id);
            if (!q.exec())
                return db.failure(q.lastError());
            q.prepare(QStringLiteral("UPDATE week_templates SET name = ?, saved_ms = ? WHERE id = ?"));
            q.addBindValue(trimmed);
            q.addBindValue(nowMs);
            q.addBindValue(*id);
            if (!q.exec())
                return db.failure(q.lastError());
            return WriteShifts(db, tx, *id, shifts);
        }
        q.prepare(QStringLiteral("INSERT INTO week_templates (name, saved_ms) VALUES (?, ?)"));
        q.addBindValue(trimmed);
        q.addBindValue(nowMs);
        if (!q.exec())
            return db.failure(q.lastError());
        // The id that the database gave the new row ties the shifts to it.
        return WriteShifts(db, tx, q.lastInsertId().toLongLong(), shifts);
    });
}

Result<QStringList> TemplateNames(Database& db) {
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT name FROM week_templates ORDER BY name")))
        return db.failure(q.lastError());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

Result<std::vector<TemplateShift>> ReadTemplate(Database& db, const QString& name) {
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id FROM week_templates WHERE name = ?"));
    q.addBindValue(name.trimmed());
    if (!q.exec())
        return db.failure(q.lastError());
    // An unknown name is an error, while a known template without shifts gives an empty list.
    // Callers can tell the two apart.
    if (!q.next())
        return NoTemplate(name.trimmed());
    const qint64 id = q.value(0).toLongLong();
    // Ends the first query before the same object is prepared for the second.
    q.finish();
    // The order by day matters to ApplyTemplate, which checks each shift against those it has
    // already placed.
    q.prepare(QStringLiteral(
        "SELECT employee_id, day, start_slot, end_slot FROM template_shifts WHERE template_id = ? "
        "ORDER BY day, employee_id"));
    q.addBindValue(id);
    if (!q.exec())
        return db.failure(q.lastError());
    std::vector<TemplateShift> shifts;
    while (q.next()) {
        shifts.push_back({static_cast<std::int16_t>(q.value(0).toInt()), q.value(1).toInt(),
                          static_cast<std::int16_t>(q.value(2).toInt()),
                          static_cast<std::int16_t>(q.value(3).toInt())});
    }
    return shifts;
}

Status RenameTemplate(Database& db, const QString& from, const QString& to) {
    const QString target = to.trimmed();
    if (const QString problem = TemplateNameProblem(target); !problem.isEmpty())
        return Error{QStringLiteral("Cannot rename the template \"%1\"").arg(from.trimmed()), problem};
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        Result<qint64> id = TemplateId(db, tx, from.trimmed());
        if (!id)
            return id.error();
        if (*id == 0)
            return NoTemplate(from.trimmed());
        // The new name is looked up as well, inside the same transaction as the update, so that
        // two templates cannot end up sharing it.
        Result<qint64> taken = TemplateId(db, tx, target);
        if (!taken)
            return taken.error();
        // Only a change of case may keep the row its own name.
        if (*taken != 0 && *taken != *id)
            return Error{QStringLiteral("Cannot rename the template \"%1\"").arg(from.trimmed()),
                         QStringLiteral("A template named \"%1\" exists already.").arg(target)};
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("UPDATE week_templates SET name = ? WHERE id = ?"));
        q.addBindValue(target);
        q.addBindValue(*id);
        if (!q.exec())
            return db.failure(q.lastError());
        return {};
    });
}

Status DeleteTemplate(Database& db, const QString& name) {
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        Result<qint64> id = TemplateId(db, tx, name.trimmed());
        if (!id)
            return id.error();
        if (*id == 0)
            return NoTemplate(name.trimmed());
        QSqlQuery q(tx);
        // The shifts go first, while the template row they refer to still exists.
        for (const char* sql : {"DELETE FROM template_shifts WHERE template_id = ?",
                                "DELETE FROM week_templates WHERE id = ?"}) {
            q.prepare(QString::fromLatin1(sql));
            q.addBindValue(*id);
            if (!q.exec())
                return db.failure(q.lastError());
        }
        return {};
    });
}

QString SafeFileName(const QString& name) {
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        // Characters that common file systems refuse become underscores, one for one, and the ends
        // are trimmed afterwards. "A/B: Front." turns into "A_B_ Front"; a name of nothing but
        // dots becomes empty and falls back to "Department".
        const bool bad = c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c);
        safe += bad ? u'_' : c;
    }
    // Leading dots would hide the file or climb out of the folder; trailing
    // dots and blanks are dropped by some systems, which would join names.
    qsizetype first = 0;
    while (first < safe.size() && (safe[first] == u'.' || safe[first].isSpace()))
        ++first;
    qsizetype last = safe.size();
    while (last > first && (safe[last - 1] == u'.' || safe[last - 1].isSpace()))
        --last;
    safe = safe.mid(first, last - first);
    return safe.isEmpty() ? QStringLiteral("Department") : safe;
}

QString TemplateWeekFileName(const QString& dept, const QDate& sunday) {
    // Year, month and day in this order make the files of one department sort by week.
    return SafeFileName(dept) + u' ' + sunday.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".sch");
}

QString DropReasonText(DropReason reason) {
    switch (reason) {
        case DropReason::NotOnFile:
            return QStringLiteral("not on file");
        case DropReason::Archived:
            return QStringLiteral("archived");
        case DropReason::NotAvailable:
            return QStringLiteral("not available");
        case DropReason::DayOff:
            return QStringLiteral("day off");
        case DropReason::Rule:
            return QStringLiteral("a labour rule");
    }
    return {};
}

QString TemplatePlanProblem(const Tables& t, const TemplatePlan& plan) {
    // Gives the first problem found, or an empty string when the plan can run. ApplyTemplate
    // relies on this for the department index, for the Sunday that its day numbers count from, and
    // for a week count above 0, by which it divides for the progress.
    if (plan.dept < 0 || plan.dept >= t.deptCount())
        return QStringLiteral("There is no such department.");
    if (!plan.first.isValid() || plan.first.dayOfWeek() != Qt::Sunday)
        return QStringLiteral("The first week must start on a Sunday.");
    if (plan.weeks < 1 || plan.weeks > kMaxTemplateWeeks)
        return QStringLiteral("The number of weeks must be from 1 to %1.").arg(kMaxTemplateWeeks);
    if (plan.folder.isEmpty() || !QFileInfo(plan.folder).isDir())
        return QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(plan.folder));
    return {};
}

TemplateRun ApplyTemplate(Context& ctx, const TemplatePlan& plan, const AskOverwrite& ask) {
    TemplateRun run;
    const Error cannot{QStringLiteral("Cannot apply the template \"%1\"").arg(plan.name.trimmed()), {}};
    // Everything that can fail for the run as a whole is checked before the status panel is
    // touched, so these early returns have nothing to put back.
    if (const QString problem = TemplatePlanProblem(ctx.t, plan); !problem.isEmpty()) {
        run.error = Error{cannot.what, problem};
        return run;
    }
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx);
    if (!db) {
        run.error = db.error();
        return run;
    }
    Result<std::vector<TemplateShift>> shifts = ReadTemplate(**db, plan.name);
    if (!shifts) {
        run.error = shifts.error();
        return run;
    }

    // The weeks are built beside the open one, which stays as it is.
    Tables work = ctx.t;
    // The count on disk replaces the open one only if the file exists and can be read; otherwise
    // the count of the open tables stands.
    if (auto counts = ReadEmployeeCounts(work.CfgFile); counts && QFileInfo(work.CfgFile).isFile())
        work.EmpCount = counts->count;
    if (Status read = ReadEmployeeFile(work); !read) {
        run.error = read.error();
        return run;
    }
    std::unordered_set<std::int16_t> onFile;
    // A count larger than the table must not lead past its end, and a negative one gives no
    // entries.
    const size_t entries = std::min(static_cast<size_t>(std::max(work.EmpCount, 0)), work.EmpTable.size());
    for (size_t i = 0; i < entries; ++i) {
        // A new week starts from the permanent availability, as New Schedule's.
        work.EmpTable[i].weekAvail = work.EmpTable[i].permAvail;
        if (!IsNoEmployee(work.EmpTable[i]))
            onFile.insert(work.EmpTable[i].empId);
    }
    // One database for the whole run: the archived employees and the rules
    // as they are when it starts, each week's days off and week before.
    Result<std::unordered_set<int>> archived = ArchivedEmployees(**db);
    if (!archived) {
        run.error = archived.error();
        return run;
    }
    work.ArchivedIds = std::move(archived).value();
    Result<LabourRules> labourRules = ReadLabourRules(**db);
    if (!labourRules) {
        run.error = labourRules.error();
        return run;
    }
    // With no rule on, KeepRules is not called and the template's times are used as they are.
    const bool keepRules = AnyRuleOn(*labourRules);
    // Only these two rules reach across the week's border, so the week before is looked up just
    // for them.
    const bool chained = labourRules->on(Rule::MinRest) || labourRules->on(Rule::MaxDaysInRow);
    const QString deptName = work.deptName(plan.dept);

    // Lives until the function returns, so it covers the whole loop.
    const BusyPointer busy(ctx.status);
    ctx.status.setText(QStringLiteral("Applying Template..."));
    ctx.status.setCancellable(true);
    ctx.status.setProgressVisible(true);
    ctx.status.setProgress(0);
    std::vector<int> ids;
    // From here on errors and cancelling leave the loop with break, not return, so that the lines
    // after it always reset the status panel. Files of weeks already finished stay.
    for (int w = 0; w < plan.weeks; ++w) {
        if (ctx.status.cancelRequested()) {
            run.cancelled = true;
            break;
        }
        AppliedWeek week;
        week.sunday = plan.first.addDays(7 * w);
        week.file = QDir(plan.folder).filePath(TemplateWeekFileName(deptName, week.sunday));

        work.WeekStart = week.sunday.toString(QStringLiteral("MM/dd/yy"));
        work.SchedDept = static_cast<std::int16_t>(plan.dept);
        // The count starts from the full staff for each week, because the arrays may have been cut
        // for the week before.
        work.SchedEmpCount = work.EmpCount;
        ResetWeekArrays(work);
        OrderEmployees(work, ctx.random);
        // Cuts the three arrays to the count that stands after the ordering and never enlarges
        // them: a count of 12 with 30 rows leaves 12.
        if (const auto n = static_cast<size_t>(std::max(work.SchedEmpCount, 0)); n < work.Sched.size()) {
            work.EmpHours.resize(n);
            work.EmpDays.resize(n);
            work.Sched.resize(n);
        }
        ids.clear();
        for (int e = 0; e < work.SchedEmpCount && e < static_cast<int>(work.SchedEmp.size()); ++e)
            ids.push_back(work.SchedEmp[static_cast<size_t>(e)].empId);
        Result<DaysOffById> off = DaysOffInWeek(**db, week.sunday, ids);
        if (!off) {
            run.error = off.error();
            break;
        }
        // Days off differ from week to week, so they are replaced each time, before the
        // availability is filled for the new week.
        work.DaysOff = std::move(off).value();
        FillAvailability(work);

        // Made anew for each week, so that the days off and the prior week of one pass can't carry
        // over into the next.
        LoadedRules rules;
        if (keepRules) {
            WeekRules& r = rules.week;
            r.rules = *labourRules;
            r.sunday = week.sunday;
            for (const auto& [id, days] : work.DaysOff) {
                std::array<bool, 7> dayOff{};
                // The rules need only whether a day is off, so the entry itself is reduced to true
                // or false.
                for (size_t d = 0; d < dayOff.size(); ++d)
                    dayOff[d] = days[d].has_value();
                r.daysOff[static_cast<std::int16_t>(id)] = dayOff;
            }
            FindMinors(r, work);
            // From the second week on, this can find the file that the previous pass wrote and
            // recorded. If there is none, or it can't be read, the week is still made, without
            // knowledge of the week before.
            const Result<QString> before = chained
                                               ? WeekFileOf(**db, WeekKey{deptName, week.sunday.addDays(-7)})
                                               : Result<QString>(QString());
            if (before && !before->isEmpty()) {
                if (auto tails = TailsOfWeekFile(ScheduleDiskPath(ctx, *before), week.sunday.addDays(-7))) {
                    r.prior = std::move(*tails);
                    r.priorKnown = true;
                }
            }
        }

        std::unordered_map<std::int16_t, int> rowOfId;
        rowOfId.reserve(work.SchedEmp.size());
        for (int e = 0; e < work.SchedEmpCount && e < static_cast<int>(work.SchedEmp.size()); ++e)
            rowOfId.try_emplace(work.SchedEmp[static_cast<size_t>(e)].empId, e);
        for (const TemplateShift& s : *shifts) {
            const auto found = rowOfId.find(s.empId);
            std::optional<DropReason> drop;
            // A day outside 0 to 6 would index past the week's arrays. Such a shift is skipped
            // without being listed as dropped.
            if (s.day < 0 || s.day > 6)
                continue;
            if (found == rowOfId.end()) {
                // Someone without a row is called archived only if the id is both in the employee
                // file and among the archived; otherwise the reason is that they are not on file.
                drop = onFile.contains(s.empId) && work.ArchivedIds.contains(s.empId) ? DropReason::Archived
                                                                                      : DropReason::NotOnFile;
            } else if (DayOffOn(work.DaysOff, s.empId, s.day)) {
                // Asked before the availability, so that a day off is given as the reason even if
                // that day also counts as not available.
                drop = DropReason::DayOff;
            } else if (work.AvailFlag[static_cast<size_t>(found->second)][static_cast<size_t>(s.day)] == 0) {
                drop = DropReason::NotAvailable;
            }
            int start = s.start;
            int end = s.end;
            if (!drop && keepRules) {
                // The check sees the shifts placed so far, so earlier shifts of the template take
                // precedence over later ones. The times it returns may differ from the template's
                // and replace them; no result drops the shift.
                if (const auto kept = KeepRules(work, rules.week, found->second, s.day, start, end))
                    std::tie(start, end) = *kept;
                else
                    drop = DropReason::Rule;
            }
            if (drop) {
                week.dropped.push_back({s.empId, s.day, *drop});
                continue;
            }
            const int e = found->second;
            // The shift number is chosen from the start slot, which the rules may have moved just
            // above.
            AddShift(work, e, s.day, start, end, FitShift(work, s.day, start));
            work.EmpDays[static_cast<size_t>(e)] += 1;
            ++week.placed;
        }

        if (QFileInfo::exists(week.file)) {
            // Without a way to ask, an existing file is kept. Stop ends the run before this week
            // joins the result, so the summary lists just the weeks that were dealt with.
            const Overwrite answer = ask ? ask(week.file) : Overwrite::Keep;
            if (answer == Overwrite::Stop) {
                run.cancelled = true;
                break;
            }
            if (answer == Overwrite::Keep) {
                // The week is reported with written still false; the shifts placed for it are
                // discarded with the next reset, and the existing file is not recorded again.
                run.weeks.push_back(std::move(week));
                ctx.status.setProgress((w + 1) * 100 / plan.weeks);
                continue;
            }
        }
        // A week whose file could not be written is not added to the result; the run ends and
        // carries the error.
        if (Status written = WriteScheduleFile(work, week.file); !written) {
            run.error = written.error();
            break;
        }
        // Set only after the file was written. Recording it in the database afterwards may fail
        // without ending the run, since the schedule itself is already on disk.
        week.written = true;
        // The week after it counts its rest and days in a row from this file.
        if (const auto key = KeyOfWeek(work))
            (void)RecordWeekFile(**db, *key, week.file);
        run.weeks.push_back(std::move(week));
        // After the first of three weeks this shows 33, and after the last 100.
        ctx.status.setProgress((w + 1) * 100 / plan.weeks);
    }
    ctx.status.setProgressVisible(false);
    ctx.status.setCancellable(false);
    ctx.status.setText(QStringLiteral("Ready"));
    return run;
}

QString TemplateRunSummary(const TemplateRun& run, const Tables& t, QChar lineBreak) {
    QStringList lines;
    Names nameOf(t);
    for (const AppliedWeek& week : run.weeks) {
        const QString date = week.sunday.toString(QStringLiteral("MM/dd/yy"));
        const QString file = QFileInfo(week.file).fileName();
        // For a kept file the dropped shifts are not listed, as they describe a week that was
        // never written.
        if (!week.written) {
            lines << QStringLiteral("Week of %1: %2 exists and was kept.").arg(date, file);
            continue;
        }
        lines << QStringLiteral("Week of %1: %2, %3 shift%4")
                     .arg(date, file)
                     .arg(week.placed)
                     .arg(week.placed == 1 ? QString() : QStringLiteral("s"));
        for (const DroppedShift& d : week.dropped) {
            lines << QStringLiteral("  dropped: %1 on %2, %3")
                         .arg(nameOf(d.empId), QLatin1String(kDays[static_cast<size_t>(d.day)]),
                              DropReasonText(d.reason));
        }
    }
    // An error takes precedence over a cancel, and either line follows the weeks finished before
    // it.
    if (run.error)
        lines << QStringLiteral("Stopped: ") + run.error->message(u' ');
    else if (run.cancelled)
        lines << (run.weeks.empty() ? QStringLiteral("Cancelled before any week was made.")
                                    : QStringLiteral("Cancelled: only the weeks above were made."));
    return lines.join(lineBreak);
}

AskOverwrite AskOverwriteByPrompts(Prompts& prompts) {
    // The returned function holds a reference to the prompts, so it must not be called after they
    // are gone.
    return [&prompts](const QString& file) {
        const int answer = prompts.messageBox(
            QStringLiteral("%1 already exists.\rReplace it? No keeps it and goes on with the next week.")
                .arg(QDir::toNativeSeparators(file)),
            Msg::YesNoCancel + Msg::Question + Msg::DefaultButton2, QStringLiteral("Apply Template"));
        // Only Yes replaces and only No goes on; Cancel or any other answer stops the run. No is
        // the default button, so a hasty Enter keeps the file.
        return answer == Msg::IdYes  ? Overwrite::Replace
               : answer == Msg::IdNo ? Overwrite::Keep
                                     : Overwrite::Stop;
    };
}

bool SaveWeekAsTemplate(Context& ctx, const QString& name) {
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx, true);
    if (!db) {
        ShowError(ctx.prompts, db.error());
        return false;
    }
    const std::vector<TemplateShift> shifts = ShiftsOfWeek(ctx.t);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Asked the database, so that "in use" means what its comparison of names means.
    const bool taken = ReadTemplate(**db, name).ok();
    // A failed read counts as not taken too, so no question is asked then.
    if (taken &&
        ctx.prompts.messageBox(
            QStringLiteral("A template named \"%1\" already exists.\rReplace it?").arg(name.trimmed()),
            Msg::YesNo + Msg::Question + Msg::DefaultButton2,
            QStringLiteral("Save as Template")) != Msg::IdYes)
        return false;
    // The flag doubles as permission to replace: true only if the user agreed. If the name exists
    // although the check above did not find it, SaveTemplate refuses instead of overwriting. It
    // also rejects unusable names, whose problem is shown here.
    if (Status saved = SaveTemplate(**db, name, shifts, taken, now); !saved) {
        ShowError(ctx.prompts, saved.error());
        return false;
    }
    return true;
}

}  // namespace qv
