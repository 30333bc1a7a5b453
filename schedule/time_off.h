#pragma once

#include "model/days_off.h"
#include "model/result.h"

#include <QDate>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace qv {

class Database;

// Whole days away, first to last inclusive.
struct TimeOffPeriod {
    qint64 number = 0;  // given when it is added, never given again
    int empId = 0;
    QDate first;
    QDate last;
    TimeOffKind kind = TimeOffKind::Vacation;
    QString note;
    bool operator==(const TimeOffPeriod&) const = default;
};

// Adds a period in one transaction and gives its number. Refused: dates
// that are not valid or end before they start, and a period that shares a
// day with another of the same employee (the error names that one).
Result<qint64> AddTimeOff(Database& db, const TimeOffPeriod& period);
// Every period, or those of one employee; by employee, then first day.
Result<std::vector<TimeOffPeriod>> ListTimeOff(Database& db, std::optional<int> empId = std::nullopt);
// Removes the period of that number; an error when there is none.
Status RemoveTimeOff(Database& db, qint64 number);

// The days off of the week that starts on firstDay (its Sunday) for the
// employees of empIds, with their kind and note; employees without a day
// off that week are left out.
Result<DaysOffById> DaysOffInWeek(Database& db, QDate firstDay, std::span<const int> empIds);

}  // namespace qv
