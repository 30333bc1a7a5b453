#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace qv {

struct Tables;
struct LabourFigures;

// The graph kinds of the Graphs menu; the number is also the row of the data
// type list.
namespace GraphKind {
inline constexpr int DeptBudgets = 0;
inline constexpr int DeptEmployees = 1;
inline constexpr int EmpHours = 2;
inline constexpr int EmpPay = 3;
inline constexpr int ShiftCoverage = 4;
inline constexpr int ShiftRequirements = 5;
inline constexpr int ShiftReqVsCoverage = 6;
inline constexpr int Count = 7;
}  // namespace GraphKind

// Labour % by Day, beside the kinds of the Graphs menu's data type list:
// its figures come from the database, not the week's tables alone.
inline constexpr int kLabourGraph = 100;

// The help topic of a graph kind: its menu item's.
int GraphHelpTopic(int kind);

// What a chart shows: sets of points with a value each, a label per point
// and a legend per set. A value never written keeps its reset (empty) state.
struct ChartData {
    QString title;
    int sets = 0;
    int points = 0;
    std::vector<std::optional<double>> values;  // set-major: set s, point p at s * points + p
    std::vector<QString> labels;                // one per point, empty when not written
    std::vector<QString> legends;               // one per set, empty when not written

    const std::optional<double>& value(int set, int point) const {
        return values[static_cast<size_t>(set) * static_cast<size_t>(points) + static_cast<size_t>(point)];
    }
    bool hasLegends() const;
};

// The series of one kind (0 to 6) from the tables: departments in list
// order, employees in schedule order; at least two points, the second left
// empty when there is only one department or employee.
ChartData BuildGraph(const Tables& t, int kind);

// Each day's labour percentage of the open week, and the target beside it
// when there is one; a day without sales has no value.
ChartData BuildLabourGraph(const Tables& t, const LabourFigures& labour);

}  // namespace qv
