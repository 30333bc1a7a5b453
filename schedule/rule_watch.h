#pragma once

#include "model/result.h"
#include "schedule/labour_rules.h"
#include "schedule/rule_checks.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

struct Context;

// The open week's broken rules, kept as the week changes: what the Warnings
// panel lists and the marks of the cells. The rules, the week before and
// the accepted warnings are read from the database when another week is
// opened or made, or when reload() is called; each refresh after that only
// checks the week's shifts.
class RuleWatch {
public:
    explicit RuleWatch(Context& ctx) : ctx_(ctx) {}

    // Checks the open week again and marks its cells. True when the list
    // changed.
    bool refresh();
    // Reads the rules again at the next refresh (after Program Settings or
    // Edit Employees changed them).
    void reload() { loadedWeek_.reset(); }
    // The grid was rebuilt: its marks may be gone.
    void gridCleared() { marks_.forget(); }

    const std::vector<RuleWarning>& warnings() const { return warnings_; }
    bool accepted(size_t i) const;
    int openCount() const;
    QString text(size_t i) const;
    // Why the rules are off or the accepted warnings not kept, if so.
    const std::optional<Error>& problem() const { return problem_; }
    // Keeps the warning listed as accepted for this week, or open again.
    Status setAccepted(size_t i, bool accepted);

private:
    void load();

    Context& ctx_;
    WeekRules rules_;
    std::optional<WeekKey> key_;
    AcceptedWarnings accepted_;
    std::optional<Error> problem_;
    std::optional<std::uint64_t> loadedWeek_;
    QString loadedStart_;
    int loadedDept_ = -1;
    std::vector<RuleWarning> warnings_;
    WarningMarks marks_;
};

}  // namespace qv
