/*
 * Brings time off and archived employees from the database into the shared tables of the context.
 * Each load empties its table first and fills it only after a good read, so an error or an absent
 * file leaves it empty. Reads go through a helper that opens just an existing file, while commands
 * that write use the opener that can also replace an unreadable one. The refresh loads, recomputes
 * availability and then redraws, in that order.
 */
#include "schedule/week_time_off.h"

#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "program/prompts.h"
#include "program/schedule_grid.h"
#include "schedule/archived_employees.h"
#include "schedule/grid_build.h"
#include "schedule/time_off.h"
#include "schedule/week_build.h"

#include <QDir>
#include <QFileInfo>

#include <numeric>
#include <vector>

namespace qv {

namespace {

// The database when there is one; a null pointer when there is none.
Result<std::unique_ptr<Database>> OpenIfThere(const Context& ctx) {
    const QString file = DatabaseFile(ctx);
    // Open creates a missing file, so existence is tested first. The null pointer counts as
    // success: callers test the Result, then the pointer in it.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return std::unique_ptr<Database>();
    return Database::Open(file);
}

}  // namespace

Result<std::unique_ptr<Database>> OpenDataDatabase(Context& ctx, bool askToReplace) {
    const QString file = DatabaseFile(ctx);
    if (file.isEmpty())
        return Error{QStringLiteral("Cannot use the database"), QStringLiteral("There is no data folder.")};
    Database::Refusal refusal = Database::Refusal::None;
    Result<std::unique_ptr<Database>> db = Database::Open(file, &refusal);
    // Only an unreadable file leads to the question; other failures go back to the caller unasked.
    if (db || !askToReplace || refusal != Database::Refusal::Unreadable)
        return db;
    const QString question =
        db.error().message() + QStringLiteral(
                                   "\r\rMove it aside and start an empty database? The file is kept "
                                   "beside it under another name. No leaves it as it is; time off "
                                   "and archived employees cannot be used until then.");
    if (ctx.prompts.messageBox(question, Msg::YesNo + Msg::Question + Msg::DefaultButton2,
                               QStringLiteral("Quorvant")) != Msg::IdYes)
        return db.error();
    // The old file has to be out of the way before the second Open, which would otherwise meet it
    // again.
    const Result<QString> aside = Database::MoveAside(file);
    if (!aside)
        return aside.error();
    return Database::Open(file);
}

Status LoadWeekDaysOff(Context& ctx) {
    Tables& t = ctx.t;
    t.DaysOff.clear();
    Result<std::unique_ptr<Database>> db = OpenIfThere(ctx);
    if (!db)
        return db.error();
    if (!*db)
        return {};
    // Keeps the count within the array: -1 gives 0 rows, and a count above the array's size stops
    // at its end.
    const size_t n = std::min(static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size());
    std::vector<int> ids;
    ids.reserve(n);
    for (size_t e = 0; e < n; ++e)
        ids.push_back(t.SchedEmp[e].empId);
    Result<DaysOffById> days = DaysOffInWeek(**db, WeekStartDate(t.WeekStart), ids);
    if (!days)
        return days.error();
    t.DaysOff = std::move(days).value();
    return {};
}

Status LoadArchivedEmployees(Context& ctx) {
    Tables& t = ctx.t;
    t.ArchivedIds.clear();
    Result<std::unique_ptr<Database>> db = OpenIfThere(ctx);
    if (!db)
        return db.error();
    if (!*db)
        return {};
    Result<std::unordered_set<int>> ids = ArchivedEmployees(**db);
    if (!ids)
        return ids.error();
    t.ArchivedIds = std::move(ids).value();
    return {};
}

Status RefreshWeekDaysOff(Context& ctx) {
    Tables& t = ctx.t;
    if (!t.WeekOpen)
        return {};
    // An error is held until the end: the failed load has already emptied the days off, so the
    // grid must still be redrawn to match.
    Status read = LoadWeekDaysOff(ctx);
    ScheduleGrid::Batch batch(ctx.grid);
    FillAvailability(t);
    std::vector<int> rows(static_cast<size_t>(std::max(t.SchedEmpCount, 0)));
    std::iota(rows.begin(), rows.end(), 0);
    ShowAvailability(ctx, rows);
    return read;
}

}  // namespace qv
