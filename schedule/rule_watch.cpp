/*
 * Checks the rows of the open week against the loaded rules and keeps three things in step: the
 * list of warnings, the set of accepted ones and the marks on the grid. A refresh loads rules and
 * accepted warnings again just when the week number, the starting date or the department differs
 * from the last load. The indexes that callers pass point into the list of the latest refresh, so
 * they go stale once it returns true.
 */
#include "schedule/rule_watch.h"

#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "schedule/grid_build.h"

#include <algorithm>

namespace qv {

// The week is noted as loaded before anything is read, so a failed read is not tried again at each
// refresh; its error stays in problem_ until the next load.
void RuleWatch::load() {
    const Tables& t = ctx_.t;
    loadedWeek_ = t.WeekNumber;
    loadedStart_ = t.WeekStart;
    loadedDept_ = t.SchedDept;
    // New limits change the words of marks whose warnings stay.
    marks_.forget();
    LoadedRules loaded = LoadWeekRules(ctx_);
    rules_ = std::move(loaded.week);
    problem_ = std::move(loaded.problem);
    key_ = KeyOfWeek(t);
    accepted_.clear();
    if (problem_ || !key_)
        return;
    if (auto db = OpenRulesDatabase(ctx_)) {
        if (Result<AcceptedWarnings> read = ReadAcceptedWarnings(**db, *key_))
            accepted_ = std::move(read.value());
        else
            problem_ = read.error();
    }
}

bool RuleWatch::refresh() {
    const Tables& t = ctx_.t;
    if (!t.WeekOpen) {
        const bool had = !warnings_.empty();
        warnings_.clear();
        marks_.show(ctx_.grid, t, rules_, warnings_, accepted_, ctx_.regional);
        return had;
    }
    // After reload() loadedWeek_ is empty, which equals no week number, so the load happens even
    // for the same week.
    if (loadedWeek_ != t.WeekNumber || loadedStart_ != t.WeekStart || loadedDept_ != t.SchedDept)
        load();
    std::vector<RuleWarning> now;
    // An edit seldom changes the number of warnings by much.
    now.reserve(warnings_.size() + 16);
    const int rows = std::min({std::max(t.SchedEmpCount, 0), static_cast<int>(t.SchedEmp.size()),
                               static_cast<int>(t.Sched.size()), static_cast<int>(t.AvailFlag.size())});
    for (int e = 0; e < rows; ++e)
        CheckRow(t, rules_, e, now);
    // Marking comes before the comparison, since an unchanged list may still need its marks after
    // a load or a rebuilt grid.
    marks_.show(ctx_.grid, t, rules_, now, accepted_, ctx_.regional);
    if (now == warnings_)
        return false;
    warnings_ = std::move(now);
    return true;
}

bool RuleWatch::accepted(size_t i) const {
    return i < warnings_.size() && accepted_.contains(AcceptedKey(ctx_.t, warnings_[i]));
}

int RuleWatch::openCount() const {
    if (accepted_.empty())
        return static_cast<int>(warnings_.size());
    int open = 0;
    for (size_t i = 0; i < warnings_.size(); ++i)
        open += accepted(i) ? 0 : 1;
    return open;
}

QString RuleWatch::text(size_t i) const {
    return i < warnings_.size() ? WarningText(ctx_.t, rules_, warnings_[i], ctx_.regional) : QString();
}

Status RuleWatch::setAccepted(size_t i, bool accepted) {
    if (i >= warnings_.size())
        return {};
    if (!key_)
        return Error{QStringLiteral("Cannot accept the warning"),
                     QStringLiteral("The week has no valid starting date.")};
    const auto key = AcceptedKey(ctx_.t, warnings_[i]);
    Result<std::unique_ptr<Database>> db = OpenRulesDatabase(ctx_);
    if (!db)
        return db.error();
    // The database is written first, so a failure leaves the accepted set and the marks as they
    // were.
    if (Status set = SetWarningAccepted(**db, *key_, key, accepted); !set)
        return set;
    if (accepted)
        accepted_.insert(key);
    else
        accepted_.erase(key);
    marks_.show(ctx_.grid, ctx_.t, rules_, warnings_, accepted_, ctx_.regional);
    return {};
}

}  // namespace qv
