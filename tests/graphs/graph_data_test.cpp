/*
 * Checks the data behind the graphs, then the graph options and the choice of an output file. Most
 * BuildGraph tests start from the one week that KnownWeek sets up, so their expected lists can be
 * worked out by hand from its tables. Tests that need commands, settings or dialogs use a TestApp:
 * its prompts get their answers before the call and show afterwards what was asked.
 */
#include "graphs/graph_data.h"
#include "graphs/graph_options.h"

#include "model/tables.h"
#include "program/command_state.h"
#include "schedule/sales.h"
#include "support/test_app.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// hourly and salaried are set as opposites, so an employee is never both or neither.
EmployeeRecord Employee(const char* last, std::int16_t dept, float wage, bool hourly) {
    EmployeeRecord e;
    e.lastName.set(QString::fromLatin1(last));
    e.dept = dept;
    e.wage = wage;
    e.hourly = hourly ? kTrue : kFalse;
    e.salaried = hourly ? kFalse : kTrue;
    return e;
}

// Two departments, three employees (two in Kitchen), a week of the Kitchen
// with hours 45, 0 and 20.
void KnownWeek(Tables& t) {
    t.DeptCount = 2;
    t.DeptNames = {u"Front"_s, u"Kitchen"_s};
    t.DeptBudgets = {1200.5, 800};
    t.EmpTable = {Employee("Smith", 1, 10, true), Employee("Jones", 0, 500, false),
                  Employee("Brown", 1, 12, true)};
    t.EmpCount = 3;
    // The week's employees are the same three records, and EmpHours runs parallel to them: Smith
    // 45, Jones 0, Brown 20.
    t.SchedEmp = t.EmpTable;
    t.SchedEmpCount = 3;
    t.EmpHours = {45, 0, 20};
    t.SchedDept = 1;
    // A pattern of 4 over 3 shifts a day gives each shift its own row: the first reads 0, 3, 2, 1
    // from Sunday on, the second 1, 0, 3, 2. Mixed-up days or shifts therefore show in the values.
    for (int i = 0; i < 21; ++i)
        t.ShiftReq[static_cast<size_t>(i)] = QString::number(i % 4);
    t.ShiftReq[20] = u"x"_s;  // not a number: 0
    for (int d = 0; d < 7; ++d)
        t.Coverage[static_cast<size_t>(d)] = {static_cast<std::int16_t>(d), 1,
                                              static_cast<std::int16_t>(10 + d)};
}

// An empty point becomes -999, a number that no expected list contains, so a missing value fails
// the comparison instead of passing as 0.
std::vector<double> Values(const ChartData& c, int set) {
    std::vector<double> v;
    for (int p = 0; p < c.points; ++p)
        v.push_back(c.value(set, p).value_or(-999));
    return v;
}

TEST(BuildGraph, EachKindsTitleShapeLabelsAndLegends) {
    Tables t;
    KnownWeek(t);
    const QString day[] = {u"Sunday"_s,   u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s,
                           u"Thursday"_s, u"Friday"_s, u"Saturday"_s};
    // The blanks after Smith belong to the expected label: the graph shows the name with its
    // padding. A graph of one set still has a legend entry, an empty one, which is why front() can
    // be read for every kind.
    const struct {
        int kind;
        QString title;
        int sets;
        int points;
        QString firstLabel;
        QString firstLegend;
    } cases[] = {
        {0, u"Department Budgets"_s, 1, 2, u"Front"_s, {}},
        {1, u"Department Employees"_s, 1, 2, u"Front"_s, {}},
        {2, u"Employee Hours"_s, 1, 3, u"Smith               "_s, {}},
        {3, u"Employee Pay"_s, 1, 3, u"Smith               "_s, {}},
        {4, u"Shift Coverage - Kitchen"_s, 3, 7, day[0], u"1st Shift"_s},
        {5, u"Shift Requirements - Kitchen"_s, 3, 7, day[0], u"1st Shift"_s},
        {6, u"Shift Req. vs. Coverage"_s, 6, 7, day[0], u"1st Shift - Req."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const ChartData g = BuildGraph(t, c.kind);
        EXPECT_EQ(g.title, c.title);
        EXPECT_EQ(g.sets, c.sets);
        EXPECT_EQ(g.points, c.points);
        EXPECT_EQ(g.labels.front(), c.firstLabel);
        EXPECT_EQ(g.legends.front(), c.firstLegend);
        if (c.points == 7)
            EXPECT_EQ(g.labels.back(), day[6]);
    }
    EXPECT_EQ(
        BuildGraph(t, 6).legends,
        (std::vector<QString>{u"1st Shift - Req."_s, u"1st Shift - Actual"_s, u"2nd Shift - Req."_s,
                              u"2nd Shift - Actual"_s, u"3rd Shift - Req."_s, u"3rd Shift - Actual"_s}));
    EXPECT_EQ(BuildGraph(t, 4).legends.back(), u"3rd Shift"_s);
}

// Kind 1 counts employees by department: Jones in Front, Smith and Brown in Kitchen. In kind 3
// Smith's 475 is what 40 hours at 10 and 5 at 15 come to, and Brown's 240 is 20 hours at 12.
TEST(BuildGraph, ValuesComeFromTheTablesWithThePayRule) {
    Tables t;
    KnownWeek(t);
    EXPECT_EQ(Values(BuildGraph(t, 0), 0), (std::vector<double>{1200.5, 800}));
    EXPECT_EQ(Values(BuildGraph(t, 1), 0), (std::vector<double>{1, 2}));
    EXPECT_EQ(Values(BuildGraph(t, 2), 0), (std::vector<double>{45, 0, 20}));
    // 45 hourly hours at 10 give 475; a salaried week of no hours gives 0.
    EXPECT_EQ(Values(BuildGraph(t, 3), 0), (std::vector<double>{475, 0, 240}));

    const ChartData coverage = BuildGraph(t, 4);
    EXPECT_EQ(Values(coverage, 0), (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values(coverage, 2), (std::vector<double>{10, 11, 12, 13, 14, 15, 16}));
    // Requirements are day x 3 + shift; "x" reads as 0.
    const ChartData req = BuildGraph(t, 5);
    EXPECT_EQ(Values(req, 0), (std::vector<double>{0, 3, 2, 1, 0, 3, 2}));
    EXPECT_EQ(Values(req, 2), (std::vector<double>{2, 1, 0, 3, 2, 1, 0}));
    // Kind 6 interleaves the two tables: shift s has its requirement in set 2s and its coverage in
    // set 2s + 1, so the second shift fills sets 2 and 3.
    const ChartData both = BuildGraph(t, 6);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(Values(both, 2 * s), Values(req, s)) << s;
        EXPECT_EQ(Values(both, 2 * s + 1), Values(coverage, s)) << s;
    }
}

TEST(BuildGraph, FewerThanTwoDepartmentsOrEmployeesLeaveTheSecondPointEmpty) {
    Tables t;
    KnownWeek(t);
    t.DeptCount = 1;
    t.DeptNames = {u"Main"_s};
    t.DeptBudgets = {900};
    // A graph keeps at least two points here, the second without value or label. The ASSERT on
    // points stops the test before labels[1] could be read out of range.
    for (int kind : {0, 1}) {
        const ChartData g = BuildGraph(t, kind);
        ASSERT_EQ(g.points, 2);
        EXPECT_TRUE(g.value(0, 0).has_value());
        EXPECT_FALSE(g.value(0, 1).has_value());
        EXPECT_EQ(g.labels[1], QString());
    }
    // Smith and Brown still carry dept 1, so only Jones, in dept 0, is counted.
    EXPECT_EQ(*BuildGraph(t, 1).value(0, 0), 1);  // department index 1 is no department now

    // No employees in the week: two empty points, also when the week's
    // tables have not been built to the count.
    t.SchedEmp.clear();
    t.EmpHours.clear();
    // A count of 5 promises more than the cleared tables hold; a builder going by the count alone
    // would read past their end.
    for (int count : {0, 5}) {
        t.SchedEmpCount = count;
        for (int kind : {2, 3}) {
            const ChartData g = BuildGraph(t, kind);
            ASSERT_EQ(g.points, 2);
            EXPECT_FALSE(g.value(0, 0).has_value());
            EXPECT_FALSE(g.value(0, 1).has_value());
        }
    }
    // A schedule department outside the list names none.
    t.SchedDept = 7;
    // The title keeps its dash and blank with no name after them, and index 7 must not be looked
    // up in the one-name list.
    EXPECT_EQ(BuildGraph(t, 4).title, u"Shift Coverage - "_s);
}

TEST(GraphOptions, ChartTypeRowsAndGridCodes) {
    // The codes have gaps, so a row is not its code less one: row 4 is 6 and row 5 is 8.
    const int codes[] = {1, 2, 3, 4, 6, 8};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(ChartTypeOfRow(row), codes[row]);
    EXPECT_EQ(ChartTypeOfRow(-1), ChartType::Bar2D);
    EXPECT_EQ(kChartTypeRows[kFirstChartTypeRow].code, ChartType::Bar2D);
    // The first flag adds 1 and the second adds 2, so both together give 3.
    EXPECT_EQ(GridLinesCode(false, false), 0);
    EXPECT_EQ(GridLinesCode(true, false), 1);
    EXPECT_EQ(GridLinesCode(false, true), 2);
    EXPECT_EQ(GridLinesCode(true, true), 3);
}

// Whether EmpPay is enabled decides if the week's graphs are offered. With all rows present the
// row number is the graph kind, as rows 4 and 6 show.
TEST(GraphOptions, DataTypeRowsOnlyNameTheDepartmentsWithoutAWeek) {
    test::TestApp app;
    app.commands.setEnabled(Command::EmpPay, false);
    EXPECT_EQ(GraphDataRows(app.ctx), (QStringList{u"Department Budgets"_s, u"Department Employees"_s}));
    app.commands.setEnabled(Command::EmpPay, true);
    const QStringList rows = GraphDataRows(app.ctx);
    ASSERT_EQ(rows.size(), GraphKind::Count);
    EXPECT_EQ(rows[4], u"Shift Coverage"_s);
    EXPECT_EQ(rows[6], u"Shift Req. vs. Coverage"_s);
}

// The setting asks for a bitmap throughout, so only kind 4 overrides it.
TEST(GraphOptions, ShiftCoverageIsAlwaysDrawnAsAMetafile) {
    test::TestApp app;
    app.t.GraphDrawMode = DrawMode::Bitmap;
    for (int kind = 0; kind < GraphKind::Count; ++kind)
        EXPECT_EQ(DrawModeForKind(app.ctx, kind), kind == 4 ? DrawMode::Metafile : DrawMode::Bitmap) << kind;
}

TEST(ChooseGraphFile, TheDrawingModeChoosesTheFileTypeAndAnExistingFileIsOnlyTakenOnYes) {
    test::TestApp app;
    // old.wmf is really created, because the overwrite question depends on the file being there;
    // new.bmp is just a path.
    const QString existing = app.path(u"old.wmf"_s);
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    const QString fresh = app.path(u"new.bmp"_s);

    app.prompts.chooseFile(fresh);
    EXPECT_EQ(ChooseGraphFile(app.ctx, DrawMode::Bitmap), fresh);
    EXPECT_TRUE(app.prompts.asked.empty());  // a new file is not asked about
    // Lower case as every file of ours; the dialog also accepts "*.BMP".
    EXPECT_EQ(app.prompts.fileDialogs.back().defaultExt, u"bmp"_s);
    EXPECT_EQ(app.prompts.fileDialogs.back().filter, u"Windows Bitmaps (*.bmp)|*.bmp|All Files (*.*)|*.*"_s);

    const struct {
        int answer;
        bool taken;
    } cases[] = {{Msg::IdYes, true}, {Msg::IdNo, false}, {Msg::IdCancel, false}};
    // No and Cancel end alike, without a file name; the chooser does not ask for another one.
    for (const auto& c : cases) {
        app.prompts.chooseFile(existing);
        app.prompts.answer(c.answer);
        EXPECT_EQ(ChooseGraphFile(app.ctx, DrawMode::Metafile).has_value(), c.taken) << c.answer;
        EXPECT_EQ(app.prompts.asked.back().text, u"Overwrite existing file?"_s);
        EXPECT_EQ(app.prompts.asked.back().style, 291);
        EXPECT_EQ(app.prompts.fileDialogs.back().defaultExt, u"wmf"_s);
        EXPECT_EQ(app.prompts.fileDialogs.back().filter,
                  u"Windows Metafiles (*.wmf)|*.wmf|All Files (*.*)|*.*"_s);
        EXPECT_EQ(app.prompts.fileDialogs.back().fileName, QString());
    }
    // Leaving the file dialog without a choice gives no name either, and no answer to an overwrite
    // question is supplied for it.
    app.prompts.chooseFile(std::nullopt);
    EXPECT_FALSE(ChooseGraphFile(app.ctx, DrawMode::Metafile).has_value());
    EXPECT_TRUE(app.prompts.exhausted());
}

// Only Monday, index 1, has a percentage, and 31.46 is rounded to one decimal, 31.5. Sunday stays
// empty rather than 0. Setting a target adds a second set, which has its value even on Saturday, a
// day without a percentage.
TEST(LabourGraph, DaysWithoutSalesHaveNoValueAndTheTargetStandsBeside) {
    Tables t;
    t.DeptNames = {QStringLiteral("Deli")};
    t.DeptCount = 1;
    LabourFigures f;
    f.dayPercent[1] = 31.46;
    const ChartData alone = BuildLabourGraph(t, f);
    EXPECT_EQ(alone.title, QStringLiteral("Labour % by Day - Deli"));
    ASSERT_EQ(alone.sets, 1);
    EXPECT_EQ(alone.value(0, 0), std::nullopt);
    EXPECT_EQ(alone.value(0, 1), std::optional<double>(31.5));
    f.target = 25;
    const ChartData withTarget = BuildLabourGraph(t, f);
    ASSERT_EQ(withTarget.sets, 2);
    EXPECT_EQ(withTarget.legends[1], QStringLiteral("Target"));
    EXPECT_EQ(withTarget.value(1, 6), std::optional<double>(25));
}

}  // namespace
}  // namespace qv
