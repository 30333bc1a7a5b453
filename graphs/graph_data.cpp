/*
 * Turns the loaded tables into the titled, labelled series that a chart draws. A request by kind
 * goes to one of three builders, for departments, employees or the week's shifts, while the labour
 * percentages have a builder of their own that takes figures worked out beforehand. A builder
 * first sets up a chart of fixed size with everything empty and then fills in what there is. A
 * value left unwritten therefore stays distinct from a zero.
 */
#include "graphs/graph_data.h"

#include "model/number_text.h"
#include "model/tables.h"
#include "schedule/calc.h"
#include "schedule/sales.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {

namespace {

// Index 0 is Sunday. The same index picks the day in the week's tables, so the order here has to
// follow theirs.
const std::array<QString, 7> kDays{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                   QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                   QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                   QStringLiteral("Saturday")};
const std::array<QString, 3> kShifts{QStringLiteral("1st Shift"), QStringLiteral("2nd Shift"),
                                     QStringLiteral("3rd Shift")};

// Gives the vectors their final sizes; the builders then write by index and never append. The
// factors are widened before multiplying, so the product is not worked out in int.
ChartData Reset(const QString& title, int sets, int points) {
    ChartData c;
    c.title = title;
    c.sets = sets;
    c.points = points;
    c.values.assign(static_cast<size_t>(sets) * static_cast<size_t>(points), std::nullopt);
    c.labels.assign(static_cast<size_t>(points), QString());
    c.legends.assign(static_cast<size_t>(sets), QString());
    return c;
}

// With 7 points, set 2 and point 3 land at 2 * 7 + 3 = 17, the place ChartData::value reads. There
// is no bounds check, so callers must stay within the sizes given to Reset.
void Set(ChartData& c, int set, int point, double v) {
    c.values[static_cast<size_t>(set) * static_cast<size_t>(c.points) + static_cast<size_t>(point)] = v;
}

// An index outside the name list gives an empty name, so a title or label simply stays without
// one.
QString DeptName(const Tables& t, int d) {
    return d >= 0 && static_cast<size_t>(d) < t.DeptNames.size() ? t.DeptNames[static_cast<size_t>(d)]
                                                                 : QString();
}

// Requirements lie in one flat list with three entries per day: day 2, shift 1 is entry 7.
// Coverage below is nested by day and then shift instead.
double Requirement(const Tables& t, int day, int shift) {
    return LeadingNumber(t.ShiftReq[static_cast<size_t>(day) * 3 + static_cast<size_t>(shift)]);
}

double CoverageOf(const Tables& t, int day, int shift) {
    return t.Coverage[static_cast<size_t>(day)][static_cast<size_t>(shift)];
}

// The chart has at least two points, but only the first d are written. With one department the
// second point keeps no value and no label.
ChartData DepartmentGraph(const Tables& t, int kind) {
    const int d = std::max(0, t.DeptCount);
    ChartData c = Reset(kind == GraphKind::DeptBudgets ? QStringLiteral("Department Budgets")
                                                       : QStringLiteral("Department Employees"),
                        1, std::max(2, d));
    std::vector<double> counts(static_cast<size_t>(d), 0.0);
    if (kind == GraphKind::DeptEmployees) {
        // The count and the table can differ in length, so the smaller one sets the limit. A
        // negative count is raised to 0 first, as the cast would turn it into a huge number.
        const size_t n = std::min(t.EmpTable.size(), static_cast<size_t>(std::max(0, t.EmpCount)));
        for (size_t e = 0; e < n; ++e) {
            const int dept = t.EmpTable[e].dept;
            // Employees whose department number lies outside the list are not counted anywhere.
            if (dept >= 0 && dept < d)
                counts[static_cast<size_t>(dept)] += 1;
        }
    }
    for (int i = 0; i < d; ++i) {
        // A department without a budget entry is written as 0, not left empty.
        const double budget =
            static_cast<size_t>(i) < t.DeptBudgets.size() ? t.DeptBudgets[static_cast<size_t>(i)] : 0.0;
        Set(c, 0, i, kind == GraphKind::DeptBudgets ? budget : counts[static_cast<size_t>(i)]);
        c.labels[static_cast<size_t>(i)] = DeptName(t, i);
    }
    return c;
}

ChartData EmployeeGraph(const Tables& t, int kind) {
    // The week's tables may be shorter than the count before a week exists.
    const int n = static_cast<int>(
        std::min({static_cast<size_t>(std::max(0, t.SchedEmpCount)), t.SchedEmp.size(), t.EmpHours.size()}));
    ChartData c =
        Reset(kind == GraphKind::EmpHours ? QStringLiteral("Employee Hours") : QStringLiteral("Employee Pay"),
              1, std::max(2, n));
    for (int e = 0; e < n; ++e) {
        const EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
        const double hours = t.EmpHours[static_cast<size_t>(e)];
        // Hours and employee records are matched by position, so both tables must be in the same
        // schedule order.
        Set(c, 0, e, kind == GraphKind::EmpHours ? hours : Pay(hours, r));
        c.labels[static_cast<size_t>(e)] = r.lastName.raw();
    }
    return c;
}

ChartData ShiftGraph(const Tables& t, int kind) {
    const QString dept = DeptName(t, t.SchedDept);
    if (kind == GraphKind::ShiftReqVsCoverage) {
        // Requirement and actual coverage alternate so that each shift's pair stands side by side:
        // shift s uses sets 2s and 2s + 1, which puts the third shift in sets 4 and 5. The legends
        // follow the same numbering.
        ChartData c = Reset(QStringLiteral("Shift Req. vs. Coverage"), 6, 7);
        for (int s = 0; s < 3; ++s) {
            for (int p = 0; p < 7; ++p) {
                Set(c, 2 * s, p, Requirement(t, p, s));
                Set(c, 2 * s + 1, p, CoverageOf(t, p, s));
            }
            c.legends[2 * static_cast<size_t>(s)] =
                kShifts[static_cast<size_t>(s)] + QStringLiteral(" - Req.");
            c.legends[2 * static_cast<size_t>(s) + 1] =
                kShifts[static_cast<size_t>(s)] + QStringLiteral(" - Actual");
        }
        for (int p = 0; p < 7; ++p)
            c.labels[static_cast<size_t>(p)] = kDays[static_cast<size_t>(p)];
        return c;
    }
    // Both single graphs share one layout, a set per shift and a point per day, and differ only in
    // the title and the source of the values.
    const bool coverage = kind == GraphKind::ShiftCoverage;
    ChartData c = Reset(
        (coverage ? QStringLiteral("Shift Coverage - ") : QStringLiteral("Shift Requirements - ")) + dept, 3,
        7);
    for (int s = 0; s < 3; ++s) {
        for (int p = 0; p < 7; ++p)
            Set(c, s, p, coverage ? CoverageOf(t, p, s) : Requirement(t, p, s));
        c.legends[static_cast<size_t>(s)] = kShifts[static_cast<size_t>(s)];
    }
    for (int p = 0; p < 7; ++p)
        c.labels[static_cast<size_t>(p)] = kDays[static_cast<size_t>(p)];
    return c;
}

}  // namespace

// The department and employee graphs never write a legend, so this is false for them even though
// the legends vector has an entry.
bool ChartData::hasLegends() const {
    return std::any_of(legends.begin(), legends.end(), [](const QString& l) { return !l.isEmpty(); });
}

ChartData BuildGraph(const Tables& t, int kind) {
    switch (kind) {
        case GraphKind::DeptBudgets:
        case GraphKind::DeptEmployees:
            return DepartmentGraph(t, kind);
        case GraphKind::EmpHours:
        case GraphKind::EmpPay:
            return EmployeeGraph(t, kind);
        default:
            // A kind outside the list still gives a shift graph: -1 is raised to ShiftCoverage and
            // 9 lowered to ShiftReqVsCoverage.
            return ShiftGraph(t, std::clamp(kind, GraphKind::ShiftCoverage, GraphKind::ShiftReqVsCoverage));
    }
}

ChartData BuildLabourGraph(const Tables& t, const LabourFigures& labour) {
    // The second set exists only when there is a target, so each later write to set 1 or legend 1
    // has to be guarded by the same test.
    ChartData c =
        Reset(QStringLiteral("Labour % by Day - ") + DeptName(t, t.SchedDept), labour.target ? 2 : 1, 7);
    for (int p = 0; p < 7; ++p) {
        // Percentages are rounded to one decimal: 23.456 becomes 234.56, then 235, then 23.5. A
        // day without a figure is skipped and stays empty.
        if (const auto& percent = labour.dayPercent[static_cast<size_t>(p)])
            Set(c, 0, p, std::round(*percent * 10) / 10);
        // The target is repeated for all seven days, unrounded, which makes it a level series.
        if (labour.target)
            Set(c, 1, p, *labour.target);
        c.labels[static_cast<size_t>(p)] = kDays[static_cast<size_t>(p)];
    }
    c.legends[0] = QStringLiteral("Labour %");
    if (labour.target)
        c.legends[1] = QStringLiteral("Target");
    return c;
}

int GraphHelpTopic(int kind) {
    // The labour graph is tested first because its number lies far outside the table below.
    if (kind == kLabourGraph)
        return 131;
    // Entries follow the numbers in GraphKind. If Count is raised without adding a topic here, the
    // code still compiles and the new kind gets topic 0.
    static constexpr std::array<int, GraphKind::Count> kTopics{51, 50, 46, 45, 48, 47, 49};
    return kind >= 0 && kind < GraphKind::Count ? kTopics[static_cast<size_t>(kind)] : 1;
}

}  // namespace qv
