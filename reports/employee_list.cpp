/*
 * Builds the employee list from the tables and prints the chosen rows as blocks of text lines. A
 * row holds an index into EmpTable, not a copy, and the selection runs parallel to the rows, so
 * both belong to the table as it was when they were made. PrintEmployeeList refuses an empty
 * selection, then RunPrintout hands LayoutEmployeeList its target. The layout reserves room with
 * EmployeeBlockLines and prints with PrintEmployeeBlock, so those two must agree on which details
 * share a line.
 */
#include "reports/employee_list.h"

#include "model/format.h"
#include "model/number_text.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/settings_file.h"
#include "reports/line_printer.h"
#include "reports/printouts.h"

#include <algorithm>
#include <iterator>

namespace qv {

namespace {

const QString kIndent = QStringLiteral("     ");

// The count is clamped to what the table really holds: an EmpCount of 12 with 10 records gives 10,
// and a negative one gives 0.
int ListedEmployees(const Tables& t) {
    return static_cast<int>(std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size()));
}

}  // namespace

std::vector<EmployeeListRow> EmployeeListRows(const Tables& t, bool includeArchived) {
    const int n = ListedEmployees(t);
    std::vector<EmployeeListRow> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const EmployeeRecord& r = t.EmpTable[static_cast<size_t>(i)];
        // Archived employees are looked up by empId, while the row keeps the position i in the
        // table.
        if (includeArchived || !t.ArchivedIds.contains(r.empId))
            rows.push_back({DisplayName(r), i});
    }
    // The comparison treats "Smith" and "SMITH" as equal, so only a stable sort keeps such rows in
    // table order.
    std::stable_sort(rows.begin(), rows.end(), [](const EmployeeListRow& a, const EmployeeListRow& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

// The result has one entry for each row, at the same index. A row whose employee lies outside the
// table stays unselected.
std::vector<bool> DepartmentSelection(const Tables& t, const std::vector<EmployeeListRow>& rows, int dept) {
    std::vector<bool> selected(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int e = rows[i].employee;
        selected[i] = e >= 0 && static_cast<size_t>(e) < t.EmpTable.size() &&
                      t.EmpTable[static_cast<size_t>(e)].dept == dept;
    }
    return selected;
}

void ReloadDepartmentNames(Context& ctx) {
    // The keys of the department list; the names are read again here because
    // the list may have changed the settings file since start-up.
    Tables& t = ctx.t;
    // Old names are dropped first and the list takes the size of DeptCount; a negative count
    // leaves it empty, and the loop below does not run.
    t.DeptNames.assign(static_cast<size_t>(std::max(t.DeptCount, 0)), QString());
    for (int i = 0; i < t.DeptCount; ++i)
        t.DeptNames[static_cast<size_t>(i)] =
            ctx.settings.ReadINIString(QStringLiteral("Dept") + NumberForm(i + 1), QStringLiteral("Main"));
}

void PrintEmployeeBlock(LinePrinter& p, const Tables& t, const Regional& regional, const EmployeeListRow& row,
                        const ListChecks& c) {
    using namespace ListCheck;
    // A row that points outside the table prints nothing, not even the closing empty line.
    if (row.employee < 0 || static_cast<size_t>(row.employee) >= t.EmpTable.size())
        return;
    const EmployeeRecord& e = t.EmpTable[static_cast<size_t>(row.employee)];
    p.print(row.text);
    p.endLine();
    // Both numbers share a line, so this one leaves it open. The ID# branch ends it, or the else
    // branch when only SS# is ticked; with neither ticked no line is used.
    if (c[SocialSecurity])
        p.print(kIndent + QStringLiteral("SS#: ") + e.socialSecurity.raw());
    if (c[IdNumber]) {
        p.print(kIndent + QStringLiteral("ID#: ") + e.idNumber.raw());
        p.endLine();
    } else if (c[SocialSecurity]) {
        p.endLine();
    }
    if (c[Address]) {
        p.print(kIndent + e.address.raw());
        p.endLine();
    }
    // City, state and zip build one line in the same way: zip ends it, and without zip the else
    // branch does, provided something was printed.
    if (c[City])
        p.print(kIndent + e.city.raw() + QStringLiteral("  "));
    if (c[State])
        p.print(e.state.raw() + QStringLiteral("  "));
    if (c[Zip]) {
        p.print(e.zip.raw());
        p.endLine();
    } else if (c[State] || c[City]) {
        p.endLine();
    }
    if (c[Phone]) {
        p.print(kIndent + e.phone.raw());
        p.endLine();
    }
    if (c[BirthDate])
        p.print(kIndent + QStringLiteral("Birthdate: ") + e.birthDate.raw());
    if (c[HireDate]) {
        p.print(kIndent + QStringLiteral("Hire Date: ") + e.hireDate.raw());
        p.endLine();
    } else if (c[BirthDate]) {
        p.endLine();
    }
    if (c[Wage]) {
        // A wage of 0 or more gets one more blank in front; a negative one is printed just as
        // plainNumber gives it.
        const QString wage = regional.plainNumber(e.wage);
        p.print(kIndent + QStringLiteral("Wage: ") + (e.wage < 0 ? wage : QLatin1Char(' ') + wage));
    }
    if (c[EmployeeType])
        p.print(kIndent + QStringLiteral("Type: ") +
                (e.fullTime != 0 ? QStringLiteral("Full") : QStringLiteral("Part")));
    if (c[PayType]) {
        // The order decides when flags overlap: a record marked both hourly and salaried prints
        // "Hourly", and one with neither flag prints "Commission".
        const QString pay = e.hourly != 0     ? QStringLiteral("Hourly")
                            : e.salaried != 0 ? QStringLiteral("Salaried")
                                              : QStringLiteral("Commission");
        p.print(kIndent + QStringLiteral("Pay: ") + pay);
        p.endLine();
    } else if (c[Wage] || c[EmployeeType]) {
        p.endLine();
    }
    if (c[Department]) {
        // A department without an entry in DeptNames prints the label with no name after it.
        const QString dept = e.dept >= 0 && static_cast<size_t>(e.dept) < t.DeptNames.size()
                                 ? t.DeptNames[static_cast<size_t>(e.dept)]
                                 : QString();
        p.print(kIndent + QStringLiteral("Dept: ") + dept);
        p.endLine();
    }
    p.endLine();
}

int EmployeeBlockLines(const ListChecks& c) {
    using namespace ListCheck;
    // Each entry stands for one line of PrintEmployeeBlock, the first for the name; a detail moved
    // to another line there must move here too. With SocialSecurity, IdNumber, City and Wage
    // ticked the count is 1 + 1 + 1 + 1 = 4.
    const bool lines[] = {true,
                          c[SocialSecurity] || c[IdNumber],
                          c[Address],
                          c[City] || c[State] || c[Zip],
                          c[Phone],
                          c[BirthDate] || c[HireDate],
                          c[Wage] || c[EmployeeType] || c[PayType],
                          c[Department]};
    return static_cast<int>(std::count(std::begin(lines), std::end(lines), true));
}

void LayoutEmployeeList(const Tables& t, const Regional& regional, const std::vector<EmployeeListRow>& rows,
                        const std::vector<bool>& selected, const ListChecks& checks, PrintTarget& target,
                        const std::function<bool(int)>& progress) {
    LinePrinter p(target);
    // The font comes before the first block because keepTogether counts in the line height of the
    // current font.
    p.setFont(kPrintFace, kTextPrintPoints, false);
    // A person's details read as one on paper: a block that would not fit
    // in the rest of a page starts the next one.
    const int blockLines = EmployeeBlockLines(checks);
    // Rows without a selection entry are left out. With n at 0 the loop never runs, so the
    // percentage below never divides by 0.
    const size_t n = std::min(rows.size(), selected.size());
    for (size_t i = 0; i < n; ++i) {
        if (selected[i]) {
            p.keepTogether(blockLines);
            PrintEmployeeBlock(p, t, regional, rows[i], checks);
        }
        // A progress step every few hundred rows keeps a long list cancellable.
        if (i % 256 == 255 && !progress(static_cast<int>((i + 1) * 100 / n)))
            return;
    }
}

bool PrintEmployeeList(Context& ctx, Printer& printer, const std::vector<EmployeeListRow>& rows,
                       const std::vector<bool>& selected, const ListChecks& checks) {
    // none_of is also true for an empty list, so a list without rows gets the message as well.
    if (std::none_of(selected.begin(), selected.end(), [](bool s) { return s; })) {
        ctx.prompts.messageBox(kNoEmployeesSelected, Msg::Exclamation);
        return false;
    }
    // The lambda refers to this call's arguments, so it must not be kept beyond the return.
    return RunPrintout(ctx, printer, QStringLiteral("Printing Employee List..."),
                       [&](PrintTarget& target, const std::function<bool(int)>& progress) {
                           LayoutEmployeeList(ctx.t, ctx.regional, rows, selected, checks, target, progress);
                       });
}

}  // namespace qv
