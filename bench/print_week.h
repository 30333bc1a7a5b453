/*
 * Supplies a week filled straight into the tables and a print target that measures by fixed sizes
 * and only counts what it is given. A benchmark builds the week for n employees, may adjust its
 * tables, and hands them to a layout function together with a target. With the counting target,
 * the time measured is the layout's own. The counts are not reset by endDoc, so a run that needs
 * its own counts takes a new target.
 */
#pragma once

#include "bench/bench_app.h"
#include "model/format.h"
#include "reports/print_target.h"

namespace qv::bench {

// A week of n employees of the department Main, each with a shift Monday to
// Friday whose times vary from employee to employee: what the printouts'
// benchmarks draw.
struct PrintWeek : BenchApp {
    explicit PrintWeek(int n) {
        const auto rows = static_cast<size_t>(n);
        t.SchedEmpCount = n;
        t.DeptNames = {QStringLiteral("Main")};
        t.DeptBudgets = {25000};
        t.WeekStart = QStringLiteral("03/01/26");
        t.TimeLabel = SlotTexts();
        t.SchedEmp.resize(rows);
        t.Sched.assign(rows, WeekCells{});
        t.EmpHours.assign(rows, 0);
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.firstName.set(QStringLiteral("Pat"));
            r.empId = static_cast<std::int16_t>(e + 1);
            // Day 0 is Sunday, so days 0 and 6 keep the empty cells assigned above.
            for (int d = 1; d <= 5; ++d) {
                t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)] = {
                    kTrue, static_cast<std::int16_t>(14 + e % 5), static_cast<std::int16_t>(30 + e % 7), 1};
                // A flat 8 hours a shift, whatever its slots, which brings each employee to 40 for
                // the week.
                t.EmpHours[static_cast<size_t>(e)] += 8;
            }
        }
    }
};

// Measures as a printer does, draws nothing.
class CountingTarget final : public PrintTarget {
public:
    void setFont(const QString&, double, bool) override {}
    int pageWidth() const override { return 11520; }
    int pageHeight() const override { return 14400; }
    // Width grows with the length alone: "Pat" measures 270, and 128 characters fill the page
    // width of 11520.
    int textWidth(const QString& text) const override { return 90 * static_cast<int>(text.size()); }
    int textHeight(const QString&) const override { return 190; }
    int columnWidth() const override { return 90; }
    void drawText(int, int, const QString& text) override { chars += text.size(); }
    void drawLine(int, int, int, int) override { ++lines; }
    void newPage() override { ++pages; }
    Status endDoc() override { return {}; }
    // Besides counting, this gives drawText a visible result that a benchmark can keep the
    // optimizer from discarding.
    qsizetype chars = 0;
    long lines = 0;
    long pages = 0;
};

}  // namespace qv::bench
