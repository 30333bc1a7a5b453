/*
 * Checks what a filled week looks like once it leaves the program, as CSV text, as a CSV file and
 * as calendar files. MakeWeek puts changed employee records on disk, runs the startup and has the
 * week scheduled; the tests then export from the tables and the grid this leaves in the TestApp.
 * The CSV tests read the text back with ParseCsv and find people with RowOf, so they compare cells
 * as a spreadsheet would see them. The file tests look at bytes, since line ends and control
 * characters matter there.
 */
#include "reports/week_export.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/format.h"
#include "model/tables.h"
#include "program/schedule_grid.h"
#include "schedule/grid_window.h"
#include "schedule/schedule_info.h"
#include "schedule/week_build.h"
#include "shell/startup.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Columns counted from 0: the name is 0 and the days Sunday to Saturday are 1 to 7. The window's
// grid has the wage in the same column.
constexpr int kHours = 8;
constexpr int kWage = 9;
constexpr int kPay = 10;
constexpr int kAway = 14;

// The rows of a CSV text as RFC 4180 reads them: fields quoted with doubled
// quotes, lines ended by CRLF.
std::vector<QStringList> ParseCsv(const QString& text) {
    // One pass with one bit of state: inside quotes, commas and line ends are plain text, outside
    // they close the field. A blank line gives a row of one empty field, not an empty row, which
    // the check for the line before the summary relies on.
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << std::exchange(field, QString());
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << std::exchange(field, QString());
            rows.push_back(std::exchange(row, QStringList()));
            ++i;
        } else {
            field += c;
        }
    }
    // Each CRLF empties both field and row, so anything left here belongs to a line that was cut
    // short.
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last line has no CRLF";
    return rows;
}

// The small business's week of 7/14/96, filled automatically, from employee
// records changed first (there may be more of them than three).
void MakeWeek(test::TestApp& app, const std::function<void(std::vector<EmployeeRecord>&)>& change) {
    // The files are changed before StartProgram and LoadStartupTables, so that the tables are
    // loaded with the changed staff. A failed ASSERT leaves this function, not the test that
    // called it.
    test::WriteSmallBusiness(app);
    std::vector<EmployeeRecord> staff = EmployeeFile(app.t.DatFile).readAll(3).value();
    change(staff);
    const auto count = static_cast<std::int16_t>(staff.size());
    // Records copied from one model share its id. Renumbering from 1 makes the ids unique, and the
    // last id equals the count: ten records give 10 for both config values below.
    for (std::int16_t i = 0; i < count; ++i)
        staff[static_cast<size_t>(i)].empId = static_cast<std::int16_t>(i + 1);
    ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(0, staff));
    const std::pair<int, TaggedValue> counts[] = {{CfgRec::EmpCount, TaggedValue::FromInt16(count)},
                                                  {CfgRec::LastEmpId, TaggedValue::FromInt16(count)}};
    ASSERT_TRUE(ConfigFile(app.t.CfgFile).write(counts));
    ASSERT_TRUE(StartProgram(app.ctx));
    ASSERT_TRUE(LoadStartupTables(app.ctx));
    ScheduleWindowLoad(app.ctx);
    ScheduleInfo info(app.ctx, QDate(1996, 7, 14));
    info.selectDepartment(0);
    info.setDate(QDate(1996, 7, 14));
    ASSERT_FALSE(info.accept());
    app.prompts.answer(Msg::IdOk);  // the empty week may be cleared
    AutoSchedule(app.ctx);
    ASSERT_TRUE(app.t.WeekOpen);
}

// The row of the employee whose grid name starts so.
const QStringList* RowOf(const std::vector<QStringList>& rows, const QString& start) {
    // The first row with this prefix wins, so the start must be unique. The pointer goes into rows
    // and is good only while that vector lives unchanged.
    for (const QStringList& row : rows) {
        if (!row.isEmpty() && row[0].startsWith(start))
            return &row;
    }
    return nullptr;
}

// Each control character becomes one blank, blanks in front are dropped, and a name that then
// begins with =, +, - or @ gets an apostrophe: a tab and =HYPERLINK(x) end as '=HYPERLINK(x). The
// apostrophe inside O'Brien changes nothing.
TEST(WeekCsv, NoNameRunsAsAFormulaOrWritesAControlCharacter) {
    const struct {
        QString lastName;
        QString cell;
    } cases[] = {
        {u"=1+2"_s, u"'=1+2, Pat"_s},
        {u"+41 SUM(A1)"_s, u"'+41 SUM(A1), Pat"_s},
        {u"-5"_s, u"'-5, Pat"_s},
        {u"@SUM(A1:A9)"_s, u"'@SUM(A1:A9), Pat"_s},
        {u"\t=HYPERLINK(x)"_s, u"'=HYPERLINK(x), Pat"_s},
        {u"\r=2*3"_s, u"'=2*3, Pat"_s},
        {u"Li\u0000ne\nBreak\u007f"_s, u"Li ne Break , Pat"_s},
        {u"Bell\u0007\u0085Nel"_s, u"Bell  Nel, Pat"_s},
        {u"O'Brien \"Bo\""_s, u"O'Brien \"Bo\", Pat"_s},
        {u"Jones"_s, u"Jones, Pat"_s},
    };
    test::TestApp app;
    MakeWeek(app, [&cases](std::vector<EmployeeRecord>& staff) {
        // A copy, since clear destroys the record it is taken from.
        const EmployeeRecord model = staff[0];
        staff.clear();
        for (const auto& c : cases) {
            staff.push_back(model);
            staff.back().lastName.set(c.lastName);
        }
    });
    const QString csv = WeekAsCsv(app.t, app.grid);
    for (const QChar ch : csv) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            ASSERT_TRUE(c == u'\r' || c == u'\n') << "control character " << int(c);
    }
    // A CR needs an LF after it and an LF a CR before it. A CR as the very last character escapes
    // this pattern, but ParseCsv would keep it in the field and report it.
    EXPECT_FALSE(csv.contains(QRegularExpression(u"\r[^\n]|[^\r]\n"_s)));

    const std::vector<QStringList> rows = ParseCsv(csv);
    QStringList names;
    for (const QStringList& row : rows)
        names << row.value(0);
    for (const auto& c : cases)
        EXPECT_TRUE(names.contains(c.cell))
            << c.cell.toStdString() << " in " << names.join(u'|').toStdString();
    // Every line of the grid has all columns; a blank line and the summary follow.
    ASSERT_GT(rows.size(), 2u);
    for (size_t r = 0; r + 2 < rows.size(); ++r)
        EXPECT_EQ(rows[r].size(), 15) << rows[r].join(u'|').toStdString();
    EXPECT_EQ(rows[rows.size() - 2], QStringList{QString()});
}

TEST(WeekCsv, HoursWagesAndPayAreNumbersASpreadsheetAddsInAnyLocale) {
    test::TestApp app;
    // German settings give the window a decimal comma and a euro sign; the CSV must still have a
    // point and bare digits.
    app.regional = Regional::FromEnvironment([] {
        QProcessEnvironment env;
        env.insert(u"LANG"_s, u"de_DE.UTF-8"_s);
        return env;
    }());
    MakeWeek(app, [](std::vector<EmployeeRecord>& staff) {
        staff[1].wage = -5;  // as a damaged record may hold it
        staff[2].wage = 10.75f;
        // Days 0 and 6 are Sunday and Saturday: the away column names them and Chen's two day
        // cells stay empty.
        staff[2].permAvail[0].flag = kFalse;
        staff[2].permAvail[6].flag = kFalse;
    });
    const std::vector<QStringList> rows = ParseCsv(WeekAsCsv(app.t, app.grid));
    ASSERT_GT(rows.size(), 8u);
    EXPECT_EQ(rows[0].mid(kHours, 3), (QStringList{u"Hours"_s, u"Wage"_s, u"Total $"_s}));
    EXPECT_EQ(rows[0].value(kAway), u"Not Available"_s);

    const struct {
        const char* name;
        const char* wage;
        const char* away;
    } employees[] = {{"Adams", "10.00", ""}, {"Baker", "-5.00", ""}, {"Chen", "10.75", "Sunday, Saturday"}};
    double total = 0;
    for (const auto& e : employees) {
        SCOPED_TRACE(e.name);
        const QStringList* row = RowOf(rows, QLatin1String(e.name));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->value(kWage), QLatin1String(e.wage));
        bool isHours = false;
        bool isPay = false;
        const double hours = row->value(kHours).toDouble(&isHours);
        const double pay = row->value(kPay).toDouble(&isPay);
        EXPECT_TRUE(isHours && isPay) << row->join(u'|').toStdString();
        // Holds as long as nobody here is paid overtime, which would add half the wage again for
        // the hours above forty.
        EXPECT_DOUBLE_EQ(pay, hours * row->value(kWage).toDouble());
        EXPECT_EQ(row->value(kPay), QString::number(pay, 'f', 2));
        total += pay;
        EXPECT_EQ(row->value(kAway), QLatin1String(e.away));
    }
    const QStringList* chen = RowOf(rows, u"Chen"_s);
    EXPECT_EQ(chen->value(1), QString());  // Sunday: empty, not the grid's mark
    EXPECT_EQ(chen->value(7), QString());
    // A negative amount is a number too, not a text kept from running.
    EXPECT_TRUE(RowOf(rows, u"Baker"_s)->value(kPay).startsWith(u'-'));

    // The window shows the same amounts in its own form.
    const int adams = app.t.FirstEmpRow;
    EXPECT_TRUE(app.grid.text(adams, kWage).contains(u"\u20AC"_s))
        << app.grid.text(adams, kWage).toStdString();

    ASSERT_EQ(rows.back().size(), 6);
    EXPECT_EQ(rows.back()[0], u"Budget"_s);
    EXPECT_EQ(rows.back()[1], u"2000.00"_s);
    EXPECT_EQ(rows.back()[2], u"Actual"_s);
    EXPECT_DOUBLE_EQ(rows.back()[3].toDouble(), total);
    EXPECT_EQ(rows.back()[4], u"Variance"_s);
    EXPECT_EQ(rows.back()[5], QString::number(total - 2000, 'f', 2));
    EXPECT_TRUE(rows.back()[5].startsWith(u'-'));
}

TEST(WeekCsv, FileExportSaysHowManyEmployeesItWroteWhere) {
    test::TestApp app;
    MakeWeek(app, [](std::vector<EmployeeRecord>&) {});
    const QString file = app.path(u"week.csv"_s);
    // Both answers are queued first because ExportWeekCsv asks while it runs; exhausted at the end
    // shows that both were used.
    app.prompts.chooseFile(file);
    app.prompts.answer(Msg::IdOk);
    ExportWeekCsv(app.ctx);
    ASSERT_FALSE(app.prompts.asked.empty());
    EXPECT_EQ(app.prompts.asked.back().text, u"Exported 3 employees to "_s + QDir::toNativeSeparators(file));
    EXPECT_EQ(app.prompts.asked.back().style, Msg::OkOnly | Msg::Information);
    // Opened without QIODevice::Text, so the CRLFs are compared as they are on disk.
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), WeekAsCsv(app.t, app.grid).toUtf8());
    EXPECT_TRUE(app.prompts.exhausted());
}

// libical escapes line breaks, commas and semicolons in a text, but writes
// other control characters as they are, which calendar programs refuse.
TEST(WeekCalendars, ADepartmentNameWritesNoControlCharacter) {
    test::TestApp app;
    MakeWeek(app, [](std::vector<EmployeeRecord>&) {});
    // Five control characters, five blanks: one after Sa, three before Deli, one before Bar. Set
    // after MakeWeek, so that loading the tables cannot replace it.
    app.t.DeptNames[0] = u"Sa\u0001les\u001b\u007f\tDeli\nBar"_s;
    const QString folder = app.path(u"cal"_s);
    const Result<CalendarFiles> written = WriteWeekCalendars(app.t, folder, u"UTC"_s);
    ASSERT_TRUE(written) << written.error().message().toStdString();
    ASSERT_GT(written->events, 0);
    for (const QString& name : QDir(folder).entryList({u"*.ics"_s}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QByteArray lines = bytes;
        lines.replace("\r\n", "");
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and
        // count as below 0x20.
        for (const char c : lines)
            ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << "control byte " << int(c);
        if (bytes.contains("BEGIN:VEVENT"))
            EXPECT_TRUE(bytes.contains("SUMMARY:Sa les   Deli Bar: ")) << bytes.toStdString();
    }
}

}  // namespace
}  // namespace qv
