#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace qv {

struct Tables;
class Regional;

// One employee's week as it is handed to him: the printed page, the web
// page and his calendar show the same shifts.
struct StaffWeek {
    size_t row = 0;                 // in SchedEmp
    QString name;                   // the display name, without the grid's mark of another department
    std::array<QString, 7> shifts;  // "9:00a-5:30p"; empty on a day without a shift
    std::array<float, 7> hours{};
    std::array<int, 7> start{};  // the slot a day's shift starts at
    float weekHours = 0;
    int shiftCount = 0;
};

// The week's days from Sunday, named as the grid heads them.
const std::array<QString, 7>& StaffDayNames();

// Every row of the open week that names an employee, in schedule order. A
// shift counts when its flag is set and its slots make a shift of the day.
std::vector<StaffWeek> StaffWeeks(const Tables& t);

// The seven dates of the week in the short date form; empty texts when the
// week's date cannot be read.
std::array<QString, 7> StaffDates(const Tables& t, const Regional& regional);

}  // namespace qv
