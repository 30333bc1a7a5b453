#pragma once

#include "model/employee_record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qv {

// The mark of a day the employee is not available: eight blanks, "**".
inline const QString kUnavailableMark = QStringLiteral("        **");
// The mark of a dated day off, which no weekly availability lifts.
inline const QString kDayOffMark = QStringLiteral("       Off");

// The text of slot s (0 .. 48): "12:00a", "12:30a", "1:00a" ... "11:30p", "12:00a".
QString SlotText(int slot);
// All 49 slot texts, for TimeLabel.
std::array<QString, 49> SlotTexts();
// A shift time value: 0 "(none)", else the text of slot value - 1.
QString ShiftTimeValueText(int value);
// labels[a] + "-" + labels[b]; a slot outside 0 .. 48 gives an empty part.
QString ShiftText(const std::array<QString, 49>& labels, int startSlot, int endSlot);
// ShiftText, each pair of slots made once: a large week shows many shifts
// of few different times, and equal cells then share one text.
class ShiftTexts {
public:
    explicit ShiftTexts(const std::array<QString, 49>& labels) : labels_(labels) {}
    const QString& operator()(int startSlot, int endSlot);

private:
    const std::array<QString, 49>& labels_;
    // Pairs of the day's slots by place, looked up without hashing; any
    // other pair (a damaged file's) by key.
    std::vector<QString> daySlots_;
    std::unordered_map<std::int64_t, QString> texts_;
};

// Last name, ", ", first name, " ", middle initial, each without trailing blanks.
QString DisplayName(const EmployeeRecord& e);
// The name column: "*" before the display name of another department's
// employee; empty for a row that names no employee (an all-zero record).
QString GridName(const EmployeeRecord& e, int schedDept);
// True for the all-zero record a row gets when its stored id matches no employee.
bool IsNoEmployee(const EmployeeRecord& e);

}  // namespace qv
