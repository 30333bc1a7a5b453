/*
 * Takes saved schedule files through ReadPayrollWeeks into a PayrollSheet, and from there into CSV
 * text and an xlsx workbook. Hire fills the employee table, SaveWeek writes week files that name
 * employees only by id, and TwoWeeks joins both into the six-row sheet that several tests share.
 * Names, wages and pay types therefore come from the employee table at reading time, so Hire has
 * to run before the weeks are read. Other tests cover the remembered choice of columns and a week
 * file that cannot be read.
 */
#include "reports/payroll_export.h"

#include "model/schedule_file.h"
#include "model/tables.h"
#include "support/people_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::Person;

// Four employees: Adams hourly at 10, Baker salaried at 500 a week, Chen on
// commission at 300, and one whose stored texts would run as formulas.
void Hire(test::TestApp& app) {
    // The third argument is the id by which the saved weeks refer to the employee; the fourth,
    // where given, is the department counted from zero, which puts Baker in Kitchen. Adams keeps
    // the fixture's wage of 10.
    EmployeeRecord adams = Person(u"Adams", u"Ann", 1);
    adams.idNumber.set(u"A-1");
    EmployeeRecord baker = Person(u"Baker", u"Bob", 2, 1);
    // Person makes an hourly employee, so this flag must be cleared when another pay type is set.
    baker.hourly = kFalse;
    baker.salaried = kTrue;
    baker.wage = 500;
    EmployeeRecord chen = Person(u"Chen", u"Cy", 3);
    chen.hourly = kFalse;
    chen.commission = kTrue;
    chen.wage = 300;
    // The name also holds quotes and gets a comma when first and last name are joined, so it
    // exercises CSV quoting as well as the leading "=".
    EmployeeRecord evil = Person(u"=HYPERLINK(\"x\")", u"Eve", 4);
    evil.idNumber.set(u"+1");
    evil.wage = 12.5F;
    test::Hire(app, {adams, baker, chen, evil}, 4);
    app.t.DeptCount = 2;
    app.t.DeptNames = {u"Sales"_s, u"Kitchen"_s};
    app.t.DeptBudgets = {0, 0};
}

// A saved week of those ids (in that row order) with those hours.
QString SaveWeek(test::TestApp& app, const QString& name, const QString& start, std::vector<std::int16_t> ids,
                 std::vector<float> hours) {
    // The week is built in a copy, so the employee table in app.t stays as Hire left it. The ids
    // and hours must have the same length, one entry for each row.
    Tables t = app.t;
    t.SchedEmpCount = static_cast<int>(ids.size());
    t.SchedEmp.clear();
    for (std::int16_t id : ids) {
        EmployeeRecord r;
        // Only the id is filled in; a name or wage that shows up in the sheet can't have come from
        // the week file.
        r.empId = id;
        t.SchedEmp.push_back(r);
    }
    // The cells stay empty because the hours are given directly in EmpHours.
    t.Sched.assign(ids.size(), WeekCells{});
    t.EmpHours = std::move(hours);
    t.WeekStart = start;
    const QString path = app.path(name);
    EXPECT_TRUE(WriteScheduleFile(t, path));
    return path;
}

PayrollSheet TwoWeeks(test::TestApp& app) {
    Hire(app);
    const QString first = SaveWeek(app, u"w1.sch"_s, u"03/01/26"_s, {1, 2, 3, 4}, {45, 60, 0, 40.5F});
    // The second week has a row of an employee the file no longer holds.
    const QString second = SaveWeek(app, u"w2.sch"_s, u"03/08/26"_s, {2, 9, 1}, {0.5F, 12, 38});
    Result<PayrollSheet> sheet = ReadPayrollWeeks(app.t, {first, second});
    EXPECT_TRUE(sheet) << sheet.error().message().toStdString();
    // After a failed read the caller gets an empty sheet, so its own checks fail instead of an
    // error result being dereferenced.
    return sheet ? std::move(sheet).value() : PayrollSheet{};
}

TEST(PayrollExport, SplitsEachWeekByTheProgramsPayRule) {
    test::TestApp app;
    const PayrollSheet sheet = TwoWeeks(app);
    struct Expected {
        const char* name;
        const char* payType;
        double regularHours, overtimeHours, regularPay, overtimePay, total;
    };
    // Hourly pay splits at 40 hours: Adams with 45 at 10 gets 40 x 10 = 400 and 5 x 10 x 1.5 = 75,
    // and 40.5 hours at 12.50 give 500 and 0.5 x 18.75 = 9.375. Baker's hours are split the same
    // way, but his pay is the weekly 500 for 60 hours as for half an hour. The rows follow the
    // files and then the rows within each file, so Baker comes before Adams in the second week.
    const Expected expected[] = {
        {"Adams, Ann", "Hourly", 40, 5, 400, 75, 475},  // time and a half above 40
        {"Baker, Bob", "Salaried", 40, 20, 500, 0, 500},
        {"Chen, Cy", "Commission", 0, 0, 0, 0, 0},
        {"=HYPERLINK(\"x\"), Eve", "Hourly", 40, 0.5, 500, 9.375, 509.375},
        {"Baker, Bob", "Salaried", 0.5, 0, 500, 0, 500},
        {"Adams, Ann", "Hourly", 38, 0, 380, 0, 380},
    };
    // Must stop the test on a mismatch, since the loop uses the row number to index expected.
    ASSERT_EQ(sheet.rows.size(), std::size(expected));
    for (size_t i = 0; i < sheet.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const PayrollRow& r = sheet.rows[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.name, QString::fromUtf8(e.name));
        EXPECT_EQ(r.payType, QLatin1String(e.payType));
        EXPECT_DOUBLE_EQ(r.regularHours, e.regularHours);
        EXPECT_DOUBLE_EQ(r.overtimeHours, e.overtimeHours);
        EXPECT_DOUBLE_EQ(r.regularPay, e.regularPay);
        EXPECT_DOUBLE_EQ(r.overtimePay, e.overtimePay);
        EXPECT_DOUBLE_EQ(r.totalPay, e.total);
    }
    EXPECT_EQ(sheet.rows[0].week, QDate(2026, 3, 1));
    // Row 4 is the first of the second file; the four before it belong to the first.
    EXPECT_EQ(sheet.rows[4].week, QDate(2026, 3, 8));
    EXPECT_EQ(sheet.rows[1].department, u"Kitchen"_s);
    // Id 9 is in the week file but not in the employee table. Its row is dropped from the sheet,
    // and the note keeps its 12 hours from vanishing unseen.
    ASSERT_EQ(sheet.notes.size(), 1);
    EXPECT_TRUE(sheet.notes[0].endsWith(
        u"w2.sch: 1 of its rows (12 hours) belong to employees no longer in the employee file and are left out."_s))
        << sheet.notes[0].toStdString();
}

TEST(PayrollExport, CsvHoldsTheChosenColumnsAsNumbersAndSafeTexts) {
    test::TestApp app;
    const PayrollSheet sheet = TwoWeeks(app);
    const auto columns = PayrollColumnsOf(u"total,name,id,week,overtime,wage"_s);
    ASSERT_TRUE(columns);
    // The columns come in the order asked for, money with two decimals and hours as short as they
    // go. A text starting with "=" or "+" gets an apostrophe, so a spreadsheet takes it as text;
    // quotes are doubled and a field with a comma is quoted. "Total" goes into the first column
    // that has no sum, here Name, and the wage column stays empty. The overtime sum is 5 + 20 +
    // 0.5 = 25.5.
    EXPECT_EQ(PayrollCsv(sheet, *columns),
              u"Total Pay,Name,ID Number,Week,Scheduled Overtime Hours,Wage\r\n"
              "475.00,\"Adams, Ann\",A-1,2026-03-01,5,10.00\r\n"
              "500.00,\"Baker, Bob\",,2026-03-01,20,500.00\r\n"
              "0.00,\"Chen, Cy\",,2026-03-01,0,300.00\r\n"
              "509.38,\"'=HYPERLINK(\"\"x\"\"), Eve\",'+1,2026-03-01,0.5,12.50\r\n"
              "500.00,\"Baker, Bob\",,2026-03-08,0,500.00\r\n"
              "380.00,\"Adams, Ann\",A-1,2026-03-08,0,10.00\r\n"
              "2364.38,Total,,,25.5,\r\n"_s);

    for (const char* wrong : {"", "name,salary", " , "}) {
        SCOPED_TRACE(wrong);
        // One unknown key refuses the whole list, and a list without any key is refused too
        // instead of standing for all columns.
        EXPECT_FALSE(PayrollColumnsOf(QString::fromLatin1(wrong)));
    }
    EXPECT_EQ(PayrollKeys(AllPayrollColumns()),
              u"week,id,name,department,paytype,wage,regular,overtime,regularpay,overtimepay,total"_s);
}

TEST(PayrollExport, TheChosenColumnsAreRemembered) {
    test::TestApp app;
    const QString db = app.dataPath(u"quorvant.db"_s);
    // Before anything is stored, the answer is the full set in its usual order.
    EXPECT_EQ(RememberedPayrollColumns(db), AllPayrollColumns());
    // Name, total, week is not the usual order, so this also shows that the order is stored and
    // not just the set.
    const std::vector<PayrollColumn> chosen{PayrollColumn::Name, PayrollColumn::TotalPay,
                                            PayrollColumn::Week};
    ASSERT_TRUE(RememberPayrollColumns(db, chosen));
    EXPECT_EQ(RememberedPayrollColumns(db), chosen);
    // A second choice replaces the first; nothing of the three columns may remain.
    ASSERT_TRUE(RememberPayrollColumns(db, {PayrollColumn::Wage}));
    EXPECT_EQ(RememberedPayrollColumns(db), std::vector<PayrollColumn>{PayrollColumn::Wage});
}

// The cells of a workbook as Python's own zip and XML modules read them:
// no code of the writer's library takes part.
const char* const kReader = R"(
import json, sys, zipfile, xml.etree.ElementTree as ET
M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
z = zipfile.ZipFile(sys.argv[1])
strings = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(M + 'si'):
        strings.append(''.join(t.text or '' for t in si.iter(M + 't')))
styles = ET.fromstring(z.read('xl/styles.xml'))
codes = {int(f.get('numFmtId')): f.get('formatCode') for f in styles.iter(M + 'numFmt')}
xfs = [int(x.get('numFmtId', '0')) for x in styles.find(M + 'cellXfs').iter(M + 'xf')]
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
cells = {}
for c in sheet.iter(M + 'c'):
    v, f = c.find(M + 'v'), c.find(M + 'f')
    value = v.text if v is not None else None
    if c.get('t') == 's':
        value = strings[int(value)]
    fmt = xfs[int(c.get('s', '0'))]
    cells[c.get('r')] = {'type': c.get('t', 'n'), 'value': value,
                         'formula': f.text if f is not None else None,
                         'format': codes.get(fmt, str(fmt))}
pane = sheet.find(M + 'sheetViews/' + M + 'sheetView/' + M + 'pane')
print(json.dumps({'cells': cells, 'pane': dict(pane.attrib) if pane is not None else {}}))
)";

TEST(PayrollExport, WorkbookHoldsNumbersFormatsTotalsAndFrozenHeadings) {
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    test::TestApp app;
    const PayrollSheet sheet = TwoWeeks(app);
    const QString out = app.path(u"pay.xlsx"_s);
    const Result<int> written = WritePayroll(sheet, AllPayrollColumns(), out);
    ASSERT_TRUE(written) << written.error().message().toStdString();
    // The result counts the employee rows only, without the headings and the totals row.
    EXPECT_EQ(*written, 6);

    QProcess reader;
    // With -c the script is passed as text, and the argument after it reaches the script as
    // sys.argv[1].
    reader.start(python, {u"-c"_s, QString::fromLatin1(kReader), out});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    const QJsonObject cells = book[u"cells"_s].toObject();
    // A reference that isn't in the sheet yields an empty object, which the checks for empty cells
    // further down rely on.
    const auto cell = [&cells](const char* ref) { return cells[QLatin1String(ref)].toObject(); };

    EXPECT_EQ(cell("A1")[u"value"_s].toString(), u"Week"_s);
    EXPECT_EQ(cell("G1")[u"value"_s].toString(), u"Scheduled Regular Hours"_s);
    EXPECT_EQ(cell("K1")[u"value"_s].toString(), u"Total Pay"_s);
    // The week is a date, money and hours are numbers in their formats.
    EXPECT_EQ(cell("A2")[u"type"_s].toString(), u"n"_s);
    // Spreadsheets store a date as a count of days, and the cell's format makes it readable.
    EXPECT_EQ(cell("A2")[u"value"_s].toString(), u"46082"_s);  // 2026-03-01
    EXPECT_EQ(cell("A2")[u"format"_s].toString(), u"yyyy-mm-dd"_s);
    EXPECT_EQ(cell("C2")[u"value"_s].toString(), u"Adams, Ann"_s);
    EXPECT_EQ(cell("H2")[u"type"_s].toString(), u"n"_s);
    EXPECT_EQ(cell("H2")[u"value"_s].toString(), u"5"_s);
    EXPECT_EQ(cell("H2")[u"format"_s].toString(), u"0.0"_s);
    EXPECT_EQ(cell("J2")[u"value"_s].toString(), u"75"_s);
    EXPECT_EQ(cell("J2")[u"format"_s].toString(), u"#,##0.00"_s);
    EXPECT_EQ(cell("F3")[u"value"_s].toString(), u"500"_s);
    // A text that looks like a formula stays a text.
    EXPECT_EQ(cell("C5")[u"type"_s].toString(), u"s"_s);
    // No apostrophe here, unlike in the CSV: the cell's type already marks it as text.
    EXPECT_EQ(cell("C5")[u"value"_s].toString(), u"=HYPERLINK(\"x\"), Eve"_s);
    // The reader writes null for a cell without a formula. A missing cell would give an undefined
    // value, which isNull does not accept, so the check can't pass by accident.
    EXPECT_TRUE(cell("C5")[u"formula"_s].isNull());
    // The totals row sums the hours and pay columns, with its values.
    EXPECT_EQ(cell("A8")[u"value"_s].toString(), u"Total"_s);
    // Row 1 holds the headings and rows 2 to 7 the six employees, which puts the totals in row 8.
    EXPECT_EQ(cell("K8")[u"formula"_s].toString(), u"SUM(K2:K7)"_s);
    // The value stored with the formula is the unrounded sum, 475 + 500 + 0 + 509.375 + 500 + 380;
    // only the format cuts it to two decimals.
    EXPECT_DOUBLE_EQ(cell("K8")[u"value"_s].toString().toDouble(), 2364.375);
    EXPECT_EQ(cell("K8")[u"format"_s].toString(), u"#,##0.00"_s);
    EXPECT_DOUBLE_EQ(cell("H8")[u"value"_s].toString().toDouble(), 25.5);
    EXPECT_TRUE(cell("F8").isEmpty());  // wages are no sum
    EXPECT_TRUE(cell("A9").isEmpty());

    const QJsonObject pane = book[u"pane"_s].toObject();
    // One row stays in place, and scrolling begins at A2.
    EXPECT_EQ(pane[u"ySplit"_s].toString(), u"1"_s);
    EXPECT_EQ(pane[u"state"_s].toString(), u"frozen"_s);
    EXPECT_EQ(pane[u"topLeftCell"_s].toString(), u"A2"_s);
}

TEST(PayrollExport, AWeekThatCannotBeReadStopsTheExport) {
    test::TestApp app;
    Hire(app);
    const QString good = SaveWeek(app, u"w1.sch"_s, u"03/01/26"_s, {1}, {8});
    const QString bad = app.path(u"bad.sch"_s);
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a week");
    // Closing flushes the buffered bytes, so the file has its content when it is read.
    f.close();
    // The unreadable file stands between a good and a missing one. The error names bad.sch, so
    // reading ends at the first failure and the good week is not returned on its own.
    const Result<PayrollSheet> sheet = ReadPayrollWeeks(app.t, {good, bad, app.path(u"missing.sch"_s)});
    ASSERT_FALSE(sheet);
    EXPECT_TRUE(sheet.error().what.endsWith(u"bad.sch"_s));
    EXPECT_EQ(sheet.error().reason, u"The file is either not a valid schedule or is corrupted."_s);
}

}  // namespace
}  // namespace qv
