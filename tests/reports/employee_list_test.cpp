/*
 * Follows the printed employee list from choosing rows, through laying out each employee's block,
 * to sending copies to a printer. Person and SetEmployees fill the tables, and the layout code
 * draws into a RecordingPrintTarget, which keeps its calls as strings such as "text x y words" and
 * "page". Lines and Pages turn those strings back into printed lines that a test can compare. A
 * row carries its text and an index into EmpTable, so the tests check both: the text gives the
 * order, the index says whose details are printed.
 */
#include "reports/employee_list.h"

#include "model/format.h"
#include "model/tables.h"
#include "program/settings_file.h"
#include "reports/line_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside QString and not inside qv. With it a failed comparison shows the text itself.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qv {
namespace {

using test::RecordingPrintTarget;
using test::ScriptedPrinter;

// Name and department vary, the other details are fixed so that expected lines can be written out.
// The department counts from zero into DeptNames: 1 prints as "Deli". The empId is not set here; a
// test that depends on it has to set it.
EmployeeRecord Person(const QString& last, const QString& first, int dept) {
    EmployeeRecord e;
    e.lastName.set(last);
    e.firstName.set(first);
    e.middleInitial.set(QStringLiteral("B"));
    e.socialSecurity.set(QStringLiteral("123-45-6789"));
    e.idNumber.set(QStringLiteral("A17"));
    e.address.set(QStringLiteral("12 Elm St"));
    e.city.set(QStringLiteral("Springfield"));
    e.state.set(QStringLiteral("IL"));
    e.zip.set(QStringLiteral("62701"));
    e.phone.set(QStringLiteral("555-0100"));
    e.birthDate.set(QStringLiteral("01/02/70"));
    e.hireDate.set(QStringLiteral("03/04/95"));
    e.wage = 12.5f;
    e.fullTime = kTrue;
    e.hourly = kTrue;
    e.dept = static_cast<std::int16_t>(dept);
    return e;
}

void SetEmployees(Tables& t, std::vector<EmployeeRecord> employees) {
    t.EmpTable = std::move(employees);
    // The count is read from the table because the parameter has already been moved from. EmpCount
    // and EmpTable must agree, so tests change both together.
    t.EmpCount = static_cast<int>(t.EmpTable.size());
    t.DeptCount = 2;
    t.DeptNames = {QStringLiteral("Main"), QStringLiteral("Deli")};
}

// The printed lines: the texts of each line joined in the order they were
// printed (a line's texts follow one another), empty lines kept.
QStringList Lines(const QStringList& calls) {
    // Texts are gathered by their y position, 240 units to a line. Texts at 0 and 480 give three
    // entries, the middle one empty, because byY[y] creates a missing line as an empty string.
    // Page breaks are not looked at, so lines at the same y on two pages would run together: use
    // this for output of one page.
    std::map<int, QString> byY;
    int last = 0;
    for (const QString& c : calls) {
        if (!c.startsWith(QLatin1String("text ")))
            continue;
        const int y = c.section(QLatin1Char(' '), 2, 2).toInt();
        // The prefix is cut off by its length instead of splitting at blanks, which keeps the
        // leading blanks of a text such as "     SS#: " for the comparison.
        const QString prefix = QStringLiteral("text ") + c.section(QLatin1Char(' '), 1, 2) + QLatin1Char(' ');
        byY[y] += c.mid(prefix.size());
        last = std::max(last, y);
    }
    QStringList out;
    for (int y = 0; y <= last; y += 240)
        out << byY[y];
    return out;
}

// leftJustified fills up but does not cut: "A17" at width 16 gets 13 blanks, while a text longer
// than the width would stay whole.
QString Padded(const char* text, int width) {
    return QString::fromLatin1(text).leftJustified(width);
}

TEST(EmployeeListBlock, TheTickedDetailsOnTheirLines) {
    test::TestApp app;
    // The table only supplies the department names here; each case below puts in its own single
    // employee.
    SetEmployees(app.t, {});
    const EmployeeRecord e = Person(QStringLiteral("Smith"), QStringLiteral("Anne"), 1);
    EmployeeRecord commission = e;
    commission.hourly = kFalse;
    commission.commission = kTrue;
    commission.fullTime = kFalse;
    using namespace ListCheck;
    const QString name = QStringLiteral("Smith, Anne B");
    const struct {
        std::vector<int> ticked;
        // A reference, so e and commission must be declared before the cases and outlive them.
        const EmployeeRecord& employee;
        QStringList lines;
    } cases[] = {
        {{}, e, {name, QString(), QStringLiteral("next")}},
        // Text fields print as stored, blank-filled to their width.
        {{City, Zip},
         e,
         {name,
          QStringLiteral("     ") + Padded("Springfield", 22) + QStringLiteral("  ") + Padded("62701", 10),
          QString(), QStringLiteral("next")}},
        {{State}, e, {name, QStringLiteral("IL  "), QString(), QStringLiteral("next")}},
        {{EmployeeType, Department},
         e,
         {name, QStringLiteral("     Type: Full"), QStringLiteral("     Dept: Deli"), QString(),
          QStringLiteral("next")}},
        {{BirthDate, HireDate},
         e,
         {name, QStringLiteral("     Birthdate: 01/02/70     Hire Date: 03/04/95"), QString(),
          QStringLiteral("next")}},
        {{SocialSecurity},
         e,
         {name, QStringLiteral("     SS#: 123-45-6789"), QString(), QStringLiteral("next")}},
        {{SocialSecurity, IdNumber},
         e,
         {name, QStringLiteral("     SS#: 123-45-6789     ID#: ") + Padded("A17", 16), QString(),
          QStringLiteral("next")}},
        {{Wage, PayType},
         commission,
         {name, QStringLiteral("     Wage:  12.5     Pay: Commission"), QString(), QStringLiteral("next")}},
        {{Address, Phone, EmployeeType},
         commission,
         {name, QStringLiteral("     ") + Padded("12 Elm St", 40),
          QStringLiteral("     ") + Padded("555-0100", 14), QStringLiteral("     Type: Part"), QString(),
          QStringLiteral("next")}},
    };
    for (const auto& c : cases) {
        // The braces clear every tick, so that a case prints only the details it lists.
        ListChecks checks{};
        for (int i : c.ticked)
            checks[static_cast<size_t>(i)] = true;
        // Each case works on a copy, which leaves app.t and its department names as they were for
        // the next one.
        Tables t = app.t;
        t.EmpTable = {c.employee};
        t.EmpCount = 1;
        RecordingPrintTarget target;
        LinePrinter p(target);
        PrintEmployeeBlock(p, t, Regional(), {DisplayName(c.employee), 0}, checks);
        // The marker shows where the block left the print position. The empty line before "next"
        // in each expected list is therefore part of what the block itself prints.
        p.print(QStringLiteral("next"));
        EXPECT_EQ(Lines(target.calls), c.lines) << c.ticked.size();
    }
}

// An archived employee is listed only when asked for; the rows still name
// the table's entries.
TEST(EmployeeListRows, ArchivedEmployeesOnlyWhenIncluded) {
    test::TestApp app;
    EmployeeRecord gone = Person(QStringLiteral("Adams"), QStringLiteral("Zed"), 0);
    gone.empId = 7;
    EmployeeRecord kept = Person(QStringLiteral("Baker"), QStringLiteral("Al"), 0);
    kept.empId = 8;
    SetEmployees(app.t, {kept, gone});
    // ArchivedIds holds empId values, not positions in the table: 7 is Adams, who stands at index
    // 1.
    app.t.ArchivedIds = {7};
    const std::vector<EmployeeListRow> rows = EmployeeListRows(app.t);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].employee, 0);
    const std::vector<EmployeeListRow> all = EmployeeListRows(app.t, true);
    ASSERT_EQ(all.size(), 2u);
    // Adams sorts ahead of Baker, yet his row still points to index 1, his place in the table.
    EXPECT_EQ(all[0].employee, 1);
}

TEST(EmployeeListRows, SortedByNameAndTiedToTheirEmployees) {
    test::TestApp app;
    EmployeeRecord first = Person(QStringLiteral("Smith"), QStringLiteral("Anne"), 0);
    EmployeeRecord second = Person(QStringLiteral("Smith"), QStringLiteral("Anne"), 1);
    second.socialSecurity.set(QStringLiteral("999-99-9999"));
    // The lower-case "baker" has to land between Adams and Smith, which a plain comparison by
    // character code would not do. The two Smiths have equal names and must keep their table
    // order, 0 before 2.
    SetEmployees(app.t, {first, Person(QStringLiteral("baker"), QStringLiteral("Al"), 1), second,
                         Person(QStringLiteral("Adams"), QStringLiteral("Zed"), 0)});
    const std::vector<EmployeeListRow> rows = EmployeeListRows(app.t);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, QStringLiteral("Adams, Zed B"));
    EXPECT_EQ(rows[1].text, QStringLiteral("baker, Al B"));
    EXPECT_EQ(rows[2].employee, 0);
    EXPECT_EQ(rows[3].employee, 2);

    // The flags follow the order of the rows, not of the table. The sorted rows belong to
    // departments 0, 1, 0 and 1, so asking for department 1 selects the second and the fourth.
    EXPECT_EQ(DepartmentSelection(app.t, rows, 1), std::vector<bool>({false, true, false, true}));
    EXPECT_EQ(DepartmentSelection(app.t, rows, 0), std::vector<bool>({true, false, true, false}));

    // Two employees of one name each print as themselves.
    ListChecks ss{};
    ss[ListCheck::SocialSecurity] = true;
    RecordingPrintTarget target;
    LayoutEmployeeList(app.t, app.regional, rows, {false, false, true, true}, ss, target,
                       [](int) { return true; });
    // Both blocks have the same heading, so only the SS# shows that each row led to its own
    // record. Lines stops at the last text, which is why no empty line follows the second block
    // here.
    EXPECT_EQ(
        Lines(target.calls),
        QStringList({QStringLiteral("Smith, Anne B"), QStringLiteral("     SS#: 123-45-6789"), QString(),
                     QStringLiteral("Smith, Anne B"), QStringLiteral("     SS#: 999-99-9999")}));
    // The font has to be set before the first text is drawn.
    EXPECT_EQ(target.calls.front(), QStringLiteral("font Arial 10"));
}

// The printed lines of each page, empty lines left out.
std::vector<QStringList> Pages(const QStringList& calls) {
    // Starts with one page because text comes before the first "page" call. Every text call
    // becomes an entry of its own, unlike in Lines, so this fits only blocks that print each line
    // in a single call.
    std::vector<QStringList> pages(1);
    for (const QString& c : calls) {
        if (c == QLatin1String("page")) {
            pages.emplace_back();
            continue;
        }
        if (c.startsWith(QLatin1String("text ")))
            pages.back() << c.section(QLatin1Char(' '), 3).trimmed();
    }
    return pages;
}

// A person's details went on over the page break, his name on one page and
// his phone on the next.
TEST(EmployeeList, EachBlockStaysOnOnePageWhereAPageHoldsIt) {
    test::TestApp app;
    SetEmployees(app.t, {Person(QStringLiteral("Adams"), QStringLiteral("Al"), 0),
                         Person(QStringLiteral("Baker"), QStringLiteral("Bo"), 0),
                         Person(QStringLiteral("Clark"), QStringLiteral("Cy"), 0)});
    ListChecks checks{};
    for (int i : {ListCheck::SocialSecurity, ListCheck::Address, ListCheck::Phone})
        checks[static_cast<size_t>(i)] = true;
    // The four lines are the name and three details; the empty line after a block is not counted.
    // The page cases rest on this: 4 + 1 + 4 + 1 fills 10 lines, and on a page of 7 the first
    // block with its empty line leaves 2, too few for the next 4.
    ASSERT_EQ(EmployeeBlockLines(checks), 4);
    const auto block = [](const char* name) {
        return QStringList{QLatin1String(name), QStringLiteral("SS#: 123-45-6789"),
                           QStringLiteral("12 Elm St"), QStringLiteral("555-0100")};
    };
    const QStringList a = block("Adams, Al B");
    const QStringList b = block("Baker, Bo B");
    const QStringList c = block("Clark, Cy B");
    const struct {
        int pageLines;
        std::vector<QStringList> pages;
    } cases[] = {
        // Two blocks and their empty lines fill a page exactly.
        {10, {a + b, c}},
        // The second block would start two lines before the end.
        {7, {a, b, c}},
        // Longer than a page: each starts a page and goes on over the next.
        {3, {a.mid(0, 3), a.mid(3), b.mid(0, 3), b.mid(3), c.mid(0, 3), c.mid(3)}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pageLines);
        RecordingPrintTarget target;
        // The height is in the same units as y, 240 for each line.
        target.height = 240 * k.pageLines;
        LayoutEmployeeList(app.t, app.regional, EmployeeListRows(app.t), {true, true, true}, checks, target,
                           [](int) { return true; });
        EXPECT_EQ(Pages(target.calls), k.pages);
    }
    // The line count follows the block as printed, for every single detail.
    for (int i = 0; i < ListCheck::Count; ++i) {
        ListChecks one{};
        one[static_cast<size_t>(i)] = true;
        RecordingPrintTarget target;
        LinePrinter p(target);
        PrintEmployeeBlock(p, app.t, app.regional, {QStringLiteral("Adams, Al B"), 0}, one);
        // The extra one is the empty line that closes a block. If a detail is added to the block
        // but not to EmployeeBlockLines, page breaks would fall in the wrong place, and this
        // catches it.
        EXPECT_EQ(p.y(), 240 * (EmployeeBlockLines(one) + 1)) << i;
    }
}

TEST(EmployeeList, NothingSelectedCancelAndCopies) {
    test::TestApp app;
    SetEmployees(app.t, {Person(QStringLiteral("Smith"), QStringLiteral("Anne"), 0)});
    const std::vector<EmployeeListRow> rows = EmployeeListRows(app.t);
    ScriptedPrinter printer;

    // Answers are scripted before the call, since the prompt comes up while PrintEmployeeList
    // runs.
    app.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(PrintEmployeeList(app.ctx, printer, rows, {false}, {}));
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].text, QStringLiteral("No employees were selected."));
    EXPECT_EQ(app.prompts.asked[0].style, 48);
    // The empty selection is refused before the printer dialog is shown.
    EXPECT_EQ(printer.dialogs, 0);

    // No choice stands for a cancelled dialog: the result is false and nothing at all is drawn.
    printer.choose(std::nullopt);
    EXPECT_FALSE(PrintEmployeeList(app.ctx, printer, rows, {true}, {}));
    EXPECT_TRUE(printer.recorded().calls.isEmpty());

    printer.choose(PrintChoice{2, false});
    EXPECT_TRUE(PrintEmployeeList(app.ctx, printer, rows, {true}, {}));
    const auto jobs = printer.recorded().jobs();
    ASSERT_EQ(jobs.size(), 2u);
    // Two copies are two complete jobs with the same calls, not one job with a copy count.
    EXPECT_EQ(jobs[0], jobs[1]);
    EXPECT_EQ(app.status.texts.front(), QStringLiteral("Printing Employee List..."));

    // A printer that fails keeps the dialog open, its choices with it.
    printer.recorded().failWith = QStringLiteral("Offline");
    printer.choose(PrintChoice{1, false});
    app.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(PrintEmployeeList(app.ctx, printer, rows, {true}, {}));
    // The list of prompts keeps growing through the test: the first entry is the empty selection,
    // the second the failed printer. Cancelling and printing added none.
    EXPECT_EQ(app.prompts.asked.size(), 2u);
}

TEST(EmployeeList, DepartmentNamesAreReadAgainFromTheSettingsFile) {
    test::TestApp app;
    SetEmployees(app.t, {});
    // The settings key counts departments from one and DeptNames from zero, so "Dept 2" replaces
    // the entry at index 1.
    app.settings.WriteINIString(QStringLiteral("Dept 2"), QStringLiteral("Bakery"));
    ReloadDepartmentNames(app.ctx);
    EXPECT_EQ(app.t.DeptNames, std::vector<QString>({QStringLiteral("Main"), QStringLiteral("Bakery")}));
}

}  // namespace
}  // namespace qv
