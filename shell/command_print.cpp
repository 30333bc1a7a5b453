/*
 * Prints a week's schedule, weekly report or employee schedules, or the employee list, into a PDF
 * file. CheckPrint settles which words and options go together, and the later code leans on it:
 * Print takes a word it does not compare as employees, and PrintEmployees looks up field names
 * without testing them again. The printer comes from the session's CommandDrawing, so readyToDraw
 * has to be asked first. kListFields serves the check, its message and the choice of details
 * alike.
 */
#include "shell/builtin_commands.h"

#include "program/context.h"
#include "reports/employee_list.h"
#include "reports/employee_schedules.h"
#include "reports/printer.h"
#include "reports/printouts.h"
#include "schedule/week_time_off.h"

#include <memory>

namespace qv {

namespace {

// The employee list's details, in the order of its check boxes.
constexpr Named kListFields[] = {
    {"ssn", ListCheck::SocialSecurity},   {"address", ListCheck::Address},   {"city", ListCheck::City},
    {"state", ListCheck::State},          {"zip", ListCheck::Zip},           {"phone", ListCheck::Phone},
    {"birth", ListCheck::BirthDate},      {"hire", ListCheck::HireDate},     {"wage", ListCheck::Wage},
    {"id", ListCheck::IdNumber},          {"type", ListCheck::EmployeeType}, {"paytype", ListCheck::PayType},
    {"department", ListCheck::Department}};

std::optional<QString> CheckPrint(const Invocation& inv) {
    // files[0] exists because CommandProblem has already counted one or two words.
    const QString what = inv.files[0];
    const bool week = what == QLatin1String("schedule") || what == QLatin1String("report") ||
                      what == QLatin1String("employee-schedules");
    if (!week && what != QLatin1String("employees"))
        return QStringLiteral("print needs schedule, report, employee-schedules or employees");
    // moreFiles lets a second word through for every printout, so the exact count is settled here:
    // two words with a week, one for employees.
    if (week && inv.files.size() != 2)
        return QStringLiteral("print %1 needs WEEK.sch").arg(what);
    if (!week && inv.files.size() != 1)
        return QStringLiteral("print employees takes no week");
    if (week && (inv.has(QStringLiteral("--dept")) || inv.has(QStringLiteral("--all")) ||
                 inv.has(QStringLiteral("--fields")) || inv.has(QStringLiteral("--archived"))))
        return QStringLiteral("--dept, --all, --fields and --archived are for print employees");
    if (inv.has(QStringLiteral("--dept")) && inv.has(QStringLiteral("--all")))
        return QStringLiteral("print employees takes --dept or --all, not both");
    if (inv.has(QStringLiteral("--fields"))) {
        // Empty parts are dropped and names trimmed, so "ssn,, zip" gives ssn and zip.
        // PrintEmployees must split the same way, or it could meet a name that was not checked.
        for (const QString& f : inv.value(QStringLiteral("--fields")).split(u',', Qt::SkipEmptyParts)) {
            if (!Lookup(kListFields, f.trimmed()))
                return QStringLiteral("--fields knows %1").arg(Names(kListFields));
        }
    }
    return std::nullopt;
}

// The employee list of everyone, or of one department, with the details
// asked for (all of them when none are).
int PrintEmployees(CommandSession& s, Printer& printer) {
    Context& ctx = s.ctx();
    const Invocation& inv = s.inv();
    if (const Status archived = LoadArchivedEmployees(ctx); !archived)
        (void)s.fail(archived.error().message());  // said; the list goes on with everyone
    const std::vector<EmployeeListRow> rows = EmployeeListRows(ctx.t, inv.has(QStringLiteral("--archived")));
    // One flag for each row, in the same order. Without --dept everyone stays selected, so --all
    // needs no code of its own.
    std::vector<bool> selected(rows.size(), true);
    if (inv.has(QStringLiteral("--dept"))) {
        const int dept = s.departmentIndex(inv.value(QStringLiteral("--dept")));
        if (dept < 0)
            return kExitFailed;
        selected = DepartmentSelection(ctx.t, rows, dept);
    }
    ListChecks checks{};
    if (inv.has(QStringLiteral("--fields"))) {
        // Lookup's result is dereferenced untested, as CheckPrint has refused unknown names; its
        // value is the detail's place in checks. A list of commas alone sets none, unlike a
        // missing --fields, which sets all.
        for (const QString& f : inv.value(QStringLiteral("--fields")).split(u',', Qt::SkipEmptyParts))
            checks[static_cast<size_t>(*Lookup(kListFields, f.trimmed()))] = true;
    } else {
        checks.fill(true);
    }
    return PrintEmployeeList(ctx, printer, rows, selected, checks) ? kExitOk : kExitFailed;
}

int Print(CommandSession& s) {
    if (!s.readyToDraw())
        return kExitFailed;
    Context& ctx = s.ctx();
    // Owned here until Print returns; the printouts are handed a reference.
    const std::unique_ptr<Printer> printer =
        s.drawing()->pdfPrinter(Absolute(s.inv().value(QStringLiteral("--pdf"))));
    const QString& what = s.inv().files[0];
    if (what == QLatin1String("schedule")) {
        PrintSchedule(ctx, *printer);
    } else if (what == QLatin1String("report")) {
        PrintWeeklyReport(ctx, *printer);
    } else if (what == QLatin1String("employee-schedules")) {
        PrintEmployeeSchedules(ctx, *printer);
    } else if (const int listed = PrintEmployees(s, *printer); listed != kExitOk) {
        // Only a failed list returns here; a good one goes on to the common end, where the
        // session's own failures still count, as for the other printouts.
        return listed;
    }
    return s.failed() ? kExitFailed : kExitOk;
}

}  // namespace

CommandSpec PrintCommand() {
    return {
        .name = "print",
        .files = 1,
        .moreFiles = 1,
        .fileName = "schedule|report|employee-schedules WEEK.sch, or employees",
        .options = {{"--pdf", true, true}, {"--dept", true}, {"--all"}, {"--fields", true}, {"--archived"}},
        .usage = {"print schedule|report|employee-schedules WEEK.sch --pdf OUT.pdf",
                  "print employees [--dept NAME|--all] [--fields LIST] [--archived] --pdf OUT.pdf"},
        .help = {"the printouts, into a PDF file (employee-schedules:",
                 "a page for each employee); LIST is made of",
                 "ssn,address,city,state,zip,phone,birth,hire,wage,",
                 "id,type,paytype,department (all when not given)"},
        .draws = true,
        .check = CheckPrint,
        .run = Print};
}

}  // namespace qv
