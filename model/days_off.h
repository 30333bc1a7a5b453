#pragma once

#include <QString>

#include <array>
#include <optional>
#include <unordered_map>

namespace qv {

// Why an employee is away on a dated day; the numbers are stored.
enum class TimeOffKind : int { Vacation = 1, Sick = 2, Personal = 3, Other = 4 };

inline constexpr std::array<TimeOffKind, 4> kTimeOffKinds = {TimeOffKind::Vacation, TimeOffKind::Sick,
                                                             TimeOffKind::Personal, TimeOffKind::Other};
// "Vacation", "Sick", "Personal", "Other".
QString TimeOffKindName(TimeOffKind kind);
// A kind by its name, without regard to case.
std::optional<TimeOffKind> TimeOffKindNamed(const QString& name);
// A kind by its stored number.
std::optional<TimeOffKind> TimeOffKindStored(int number);

struct DayOff {
    TimeOffKind kind = TimeOffKind::Vacation;
    QString note;
    bool operator==(const DayOff&) const = default;
};

// The days off of one employee in one week, Sunday first; most employees
// have none, so weeks keep them by employee id.
using WeekDaysOff = std::array<std::optional<DayOff>, 7>;
using DaysOffById = std::unordered_map<int, WeekDaysOff>;

// Employee empId's day off on day d (0 is Sunday) of the week, or nothing.
inline const DayOff* DayOffOn(const DaysOffById& days, int empId, int d) {
    if (days.empty() || d < 0 || d > 6)
        return nullptr;
    const auto found = days.find(empId);
    if (found == days.end() || !found->second[static_cast<size_t>(d)])
        return nullptr;
    return &*found->second[static_cast<size_t>(d)];
}

}  // namespace qv
