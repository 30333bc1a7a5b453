#pragma once

#include "model/employee_record.h"

#include <QString>

#include <cstdint>

namespace qv::test {

// An employee "<last>, Al" who takes part in automatic scheduling: full
// time, hourly at wage, at most 40 hours a week and 5 days, 4 to 8 hours a
// day, available on no day until Available says so.
inline EmployeeRecord Worker(int id, const char* last, float wage = 10) {
    EmployeeRecord r;
    r.lastName.set(QString::fromUtf8(last));
    r.firstName.set(QStringLiteral("Al"));
    r.empId = static_cast<std::int16_t>(id);
    r.autoSched = kTrue;
    r.fullTime = kTrue;
    r.hourly = kTrue;
    r.wage = wage;
    r.maxWeekHours = 40;
    r.minDayHours = 4;
    r.maxDayHours = 8;
    r.maxDays = 5;
    return r;
}

// Day's week availability from slot from to slot to.
inline void Available(EmployeeRecord& r, int day, int from, int to) {
    r.weekAvail[static_cast<size_t>(day)] = {kTrue, static_cast<std::int16_t>(from),
                                             static_cast<std::int16_t>(to)};
}

}  // namespace qv::test
