/*
 * Runs the building and editing of a week's schedule grid on a test application and checks both
 * sides of a result: the text in the cells and the shifts, hours and counts in the tables. The
 * fixture fills the tables in SetUp, Build writes them to the grid, GiveShift adds a shift to
 * both, and Select places the cursor that the edit commands act on. For an edit to take effect,
 * Select has to come after Build, because a build takes the selection away.
 */
#include "schedule/grid_build.h"

#include "model/format.h"
#include "schedule/calc.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr std::int16_t kT = kTrue;

struct Person {
    const char* last;
    const char* first;
    const char* middle;
    int dept;
    float wage;
    std::int16_t fullTime, hourly, salaried, autoSched;
};

EmployeeRecord Record(const Person& p) {
    EmployeeRecord r;
    r.lastName.set(QString::fromUtf8(p.last));
    r.firstName.set(QString::fromUtf8(p.first));
    r.middleInitial.set(QString::fromUtf8(p.middle));
    r.dept = static_cast<std::int16_t>(p.dept);
    r.wage = p.wage;
    r.fullTime = p.fullTime;
    r.partTime = p.fullTime ? kFalse : kT;
    r.hourly = p.hourly;
    r.salaried = p.salaried;
    // Whoever is neither hourly nor salaried is on commission, as Young is with both flags 0.
    r.commission = p.hourly || p.salaried ? kFalse : kT;
    r.autoSched = p.autoSched;
    return r;
}

// A week of the Sales department (index 0) built straight into the tables,
// then into the grid in the order the callers use.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tables& t = app.t;
        t.DeptNames = {QStringLiteral("Sales Floor"), QStringLiteral("Kitchen")};
        t.DeptBudgets = {1000.0, 500.0};
        t.DeptCount = 2;
        t.SchedDept = 0;
        t.WeekStart = QStringLiteral("07/14/96");
        t.TimeLabel = SlotTexts();
        // Three requirements for each of the seven days, day by day: k = 0, 1, 2 give 2, 3, 1 for
        // Sunday, and k = 3 starts Monday with 2 again.
        for (int k = 0; k < 21; ++k)
            t.ShiftReq[static_cast<size_t>(k)] = QString::number(k % 3 == 0 ? 2 : k % 3 == 1 ? 3 : 1);
        // Smith belongs to department 1 while department 0 is scheduled, which is what puts the
        // star before the name. Young is the part-time commission case.
        SetEmployees({{"Jones", "Bob", "", 0, 10.0f, kT, kT, 0, kT},
                      {"Smith", "Ann", "B", 1, 500.0f, kT, 0, kT, 0},
                      {"Young", "Cy", "D", 0, 8.25f, 0, 0, 0, kT}});
    }

    // Replaces the whole staff. The per-employee vectors get the same length as SchedEmp because
    // they share its index, and shifts, hours, days and coverage start from zero so that nothing
    // of an earlier week is carried into the totals. Everybody is available on every day until a
    // test clears an AvailFlag.
    void SetEmployees(const std::vector<Person>& people) {
        Tables& t = app.t;
        const size_t n = people.size();
        t.SchedEmp.clear();
        for (const Person& p : people)
            t.SchedEmp.push_back(Record(p));
        t.SchedEmpCount = static_cast<int>(n);
        t.Sched.assign(n, WeekCells{});
        t.EmpHours.assign(n, 0.0f);
        t.EmpDays.assign(n, 0);
        WeekInts all;
        all.fill(kT);
        t.AvailFlag.assign(n, all);
        t.AvailStart.assign(n, WeekInts{});
        t.AvailEnd.assign(n, WeekInts{});
        t.Coverage = {};
    }

    // The grid gets its rows before anything is written to them, and ClearGrid runs before the
    // names and marks that it would otherwise wipe out. The headings may go ahead of it because
    // the clear leaves row 0 alone. The totals come last, from the finished tables. The batch
    // stays open until the function returns.
    void Build() {
        ScheduleGrid::Batch batch(app.grid);
        SizeGridForWeek(app.ctx);
        ShowHeadings(app.ctx);
        ClearGrid(app.ctx);
        ShowRowLabels(app.ctx);
        ShowWeekDates(app.ctx);
        ShowEmployeeNames(app.ctx);
        MarkUnavailableDays(app.ctx);
        ShowRequirements(app.ctx);
        ShowEmployeeTerms(app.ctx);
        RecalcTotals(app.ctx);
    }

    // Gives employee e a shift on day d the way a build does: the tables,
    // then the cell's label.
    void GiveShift(int e, int d, int start, int end, int shift) {
        // Times are half-hour slots from midnight, so 18 to 35 is 9:00a to 5:30p, 17 slots or 8.5
        // hours. The shift is 1 to 3, or 0 for one that no coverage count includes. Grid columns
        // run one ahead of the days because column 0 holds the names.
        AddShift(app.t, e, d, start, end, shift);
        app.grid.setText(app.t.FirstEmpRow + e, d + 1, ShiftText(app.t.TimeLabel, start, end));
        RecalcTotals(app.ctx);
    }

    void Select(int e, int d) {
        app.grid.currentRow = app.t.FirstEmpRow + e;
        app.grid.currentCol = d + 1;
    }

    QString Cell(int e, int d) const { return app.grid.text(app.t.FirstEmpRow + e, d + 1); }
    QString Hours(int e) const { return app.grid.text(app.t.FirstEmpRow + e, 8); }
    const ShiftCell& Sched(int e, int d) const { return app.t.Sched[size_t(e)][size_t(d)]; }
    // Shifts are numbered from 1 but stored from 0, so shift 0 must not be asked for here.
    int Count(int d, int shift) const { return app.t.Coverage[size_t(d)][size_t(shift - 1)]; }

    test::TestApp app;
};

TEST_F(GridTest, ThreeEmployeeWeekFillsThirteenRows) {
    Build();
    const ScheduleGrid& g = app.grid;
    // Five rows stand above the employees and five below them: 5 + 3 + 5.
    ASSERT_EQ(g.rowCount(), 13);

    const QStringList headings{u"Employee"_s, u"Sunday"_s,    u"Monday"_s,   u"Tuesday"_s,    u"Wednesday"_s,
                               u"Thursday"_s, u"Friday"_s,    u"Saturday"_s, u"Hours"_s,      u"Wage"_s,
                               u"Total $"_s,  u"Full/Part"_s, u"Pay Type"_s, u"Sched Type"_s, u""_s};
    for (int c = 0; c < ScheduleGrid::kColumns; ++c)
        EXPECT_EQ(g.text(0, c), headings[c]) << "column " << c;

    EXPECT_EQ(g.text(1, 0), u"SALES FLOOR"_s);
    EXPECT_EQ(g.text(2, 0), u"Requirements"_s);
    EXPECT_EQ(g.text(3, 0), u"Actual Coverage"_s);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(g.text(2, c), u"  2 / 3 / 1"_s) << "column " << c;
    for (int c = 0; c < ScheduleGrid::kColumns; ++c)
        EXPECT_EQ(g.text(4, c), u""_s) << "column " << c;

    // Names, "*" for the other department's employee, and the terms.
    const QStringList names{u"Jones, Bob "_s, u"*Smith, Ann B"_s, u"Young, Cy D"_s};
    const QStringList fullPart{u"Full"_s, u"Full"_s, u"Part"_s};
    const QStringList payType{u"Hourly"_s, u"Salaried"_s, u"Commission"_s};
    const QStringList schedType{u"Auto"_s, u"Manual"_s, u"Auto"_s};
    const QStringList wage{u"$10.00"_s, u"$500.00"_s, u"$8.25"_s};
    for (int e = 0; e < 3; ++e) {
        const int row = 5 + e;
        EXPECT_EQ(g.text(row, 0), names[e]);
        EXPECT_EQ(g.text(row, 9), wage[e]);
        EXPECT_EQ(g.text(row, 11), fullPart[e]);
        EXPECT_EQ(g.text(row, 12), payType[e]);
        EXPECT_EQ(g.text(row, 13), schedType[e]);
        EXPECT_EQ(g.text(row, 14), u""_s);
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(Cell(e, d), u""_s);
    }
    for (int row = 8; row < 13; ++row)
        for (int c = 0; c < ScheduleGrid::kColumns; ++c)
            EXPECT_EQ(g.text(row, c), u""_s) << "row " << row << " column " << c;
}

// Three employees need 13 rows, yet the 40 already there stay; 35 employees need 35 + 10 = 45.
TEST_F(GridTest, GridGrowsForALargerWeekButNeverShrinks) {
    app.grid.setRowCount(40);
    SizeGridForWeek(app.ctx);
    EXPECT_EQ(app.grid.rowCount(), 40);
    app.t.SchedEmpCount = 35;
    SizeGridForWeek(app.ctx);
    EXPECT_EQ(app.grid.rowCount(), 45);
}

TEST_F(GridTest, ClearGridEmptiesAnEarlierLargerWeekAndItsTotals) {
    Build();
    // Puts text and totals into row 7, which the next week, with its one employee in row 5, no
    // longer uses.
    GiveShift(2, 1, 18, 35, 1);
    ASSERT_EQ(Hours(2), u"8.5"_s);

    // The next week has one employee, without hours.
    SetEmployees({{"Jones", "Bob", "", 0, 10.0f, kT, kT, 0, kT}});
    Build();
    const ScheduleGrid& g = app.grid;
    EXPECT_EQ(g.text(0, 1), u"Sunday"_s);
    for (int row = 6; row < g.rowCount(); ++row)
        for (int c = 0; c < ScheduleGrid::kColumns; ++c)
            EXPECT_EQ(g.text(row, c), u""_s) << "row " << row << " column " << c;
    // The totals of the row that stays are written again after the clear.
    EXPECT_EQ(Hours(0), u"0"_s);
    EXPECT_EQ(g.text(5, 10), u"$0.00"_s);
    EXPECT_EQ(g.summary(0), u"$1,000.00"_s);

    ClearGrid(app.ctx);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.summary(i), u""_s);
}

TEST_F(GridTest, WeekStartReadsMonthDayAndYearLeniently) {
    // Two-digit years up to 49 fall in the 2000s and those from 50 in the 1900s, so 49 gives 2049
    // and 50 gives 1950. A text without a year, with a sign, or with a day or month that does not
    // exist gives the invalid QDate().
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"07/14/96", QDate(1996, 7, 14)},
        {" 6/ 5/94", QDate(1994, 6, 5)},  // spin buttons leave a blank before the number
        {"1/ 2/ 5", QDate(2005, 1, 2)},
        {"12/28/49", QDate(2049, 12, 28)},
        {"1/4/50", QDate(1950, 1, 4)},
        {"7/4/2021", QDate(2021, 7, 4)},
        {"", QDate()},
        {"13/01/96", QDate()},
        {"2/30/96", QDate()},
        {"ab/cd/ef", QDate()},
        {"7/14", QDate()},
        {"-1/14/96", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeekStartDate(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST_F(GridTest, DateRowShowsSevenDaysOrNothing) {
    app.t.WeekStart = QStringLiteral("12/28/99");
    Build();
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(app.grid.text(1, d + 1), app.regional.shortDate(QDate(1999, 12, 28).addDays(d)));
    // Six days after December 28 is January 3, so the row has to carry into the next month and
    // year.
    EXPECT_EQ(app.grid.text(1, 7), app.regional.shortDate(QDate(2000, 1, 3)));

    // Seven dates are on display from the build, so ShowWeekDates has to blank the cells itself
    // when the week start is no date.
    app.t.WeekStart = QStringLiteral("99/99/99");
    ShowWeekDates(app.ctx);
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(app.grid.text(1, d + 1), u""_s);
}

TEST_F(GridTest, UnavailableMarkGivesWayToAShiftAndIsNotRestored) {
    // Has to be set before Build, since the mark is written during the build.
    app.t.AvailFlag[0][5] = kFalse;
    Build();
    EXPECT_EQ(Cell(0, 5), u"        **"_s);
    EXPECT_EQ(Cell(0, 4), u""_s);
    EXPECT_EQ(Cell(1, 5), u""_s);

    GiveShift(0, 5, 18, 35, 1);
    EXPECT_EQ(Cell(0, 5), u"9:00a-5:30p"_s);
    Select(0, 5);
    // The flag is still off, so the mark would come back only with another Build.
    DeleteShift(app.ctx);
    EXPECT_EQ(Cell(0, 5), u""_s);
}

TEST_F(GridTest, CutAndPasteMoveAShiftWithItsHoursAndCounts) {
    Build();
    GiveShift(0, 1, 18, 35, 1);  // Monday 9:00a-5:30p
    GiveShift(0, 2, 14, 30, 1);  // Tuesday, 8 hours
    ASSERT_EQ(Cell(0, 1), u"9:00a-5:30p"_s);
    ASSERT_FLOAT_EQ(app.t.EmpHours[0], 16.5f);
    ASSERT_EQ(Count(1, 1), 1);
    app.t.Dirty = false;

    Select(0, 1);
    CutShift(app.ctx);
    EXPECT_EQ(Cell(0, 1), u""_s);
    EXPECT_EQ(app.clipboard.value, u"9:00a-5:30p"_s);
    // The 16.5 hours less the 8.5 that were cut; Tuesday's shift stays.
    EXPECT_FLOAT_EQ(app.t.EmpHours[0], 8.0f);
    EXPECT_EQ(Hours(0), u"8"_s);
    EXPECT_EQ(Count(1, 1), 0);
    EXPECT_EQ(app.grid.text(3, 2), u"  0 / 0 / 0"_s);
    EXPECT_EQ(Sched(0, 1), ShiftCell{});
    // The tables keep the slots and the shift number beside the clipboard's text, because a paste
    // takes the times from here and does not read them from the text.
    EXPECT_EQ((std::array{app.t.ClipStart, app.t.ClipEnd, app.t.ClipShift}),
              (std::array<std::int16_t, 3>{18, 35, 1}));
    EXPECT_TRUE(app.commands.enabled(Command::Paste));
    EXPECT_TRUE(app.t.Dirty);

    // Wednesday of another employee.
    Select(2, 3);
    PasteShift(app.ctx);
    EXPECT_EQ(Cell(2, 3), u"9:00a-5:30p"_s);
    EXPECT_EQ(Sched(2, 3), (ShiftCell{kT, 18, 35, 1}));
    EXPECT_FLOAT_EQ(app.t.EmpHours[2], 8.5f);
    EXPECT_EQ(Hours(2), u"8.5"_s);
    EXPECT_EQ(Count(3, 1), 1);
    EXPECT_EQ(app.grid.text(3, 4), u"  1 / 0 / 0"_s);
    // The commission employee earns the wage for any hours.
    EXPECT_EQ(app.grid.text(7, 10), u"$8.25"_s);
}

TEST_F(GridTest, PasteOntoAShiftReplacesItsHoursAndCount) {
    Build();
    // Employee 1 starts with 8 + 4 = 12 hours. The paste has to take off the 8 of the old shift
    // before it adds the 8 of the new one; adding alone would give 20.
    GiveShift(1, 3, 14, 30, 1);  // Wednesday 7:00a-3:00p, shift 1
    GiveShift(1, 4, 14, 22, 1);  // Thursday, 4 hours
    GiveShift(0, 0, 30, 46, 2);  // Sunday 3:00p-11:00p, shift 2
    Select(0, 0);
    CopyShift(app.ctx);

    Select(1, 3);
    PasteShift(app.ctx);
    EXPECT_EQ(Cell(1, 3), u"3:00p-11:00p"_s);
    EXPECT_EQ(Sched(1, 3), (ShiftCell{kT, 30, 46, 2}));
    EXPECT_FLOAT_EQ(app.t.EmpHours[1], 12.0f);
    EXPECT_EQ(Count(3, 1), 0);
    EXPECT_EQ(Count(3, 2), 1);
    // Copy left the source alone.
    EXPECT_EQ(Cell(0, 0), u"3:00p-11:00p"_s);
    EXPECT_FLOAT_EQ(app.t.EmpHours[0], 8.0f);
}

TEST_F(GridTest, CopyOnlyFromAShiftAndPasteShowsTheClipboardText) {
    Build();
    GiveShift(0, 1, 18, 35, 0);  // counted for no shift
    app.t.Dirty = false;

    Select(0, 2);  // empty
    CopyShift(app.ctx);
    EXPECT_FALSE(app.commands.enabled(Command::Paste));
    EXPECT_EQ(app.clipboard.value, u""_s);

    Select(0, 1);
    CopyShift(app.ctx);
    EXPECT_TRUE(app.commands.enabled(Command::Paste));
    EXPECT_EQ(app.clipboard.value, u"9:00a-5:30p"_s);
    EXPECT_FALSE(app.t.Dirty);

    // Another program put text on the clipboard since.
    app.clipboard.value = QStringLiteral("hello");
    Select(1, 6);
    PasteShift(app.ctx);
    // The cell shows the clipboard's text while the shift stored behind it comes from the copied
    // slots, so the two can differ after a paste.
    EXPECT_EQ(Cell(1, 6), u"hello"_s);
    EXPECT_EQ(Sched(1, 6), (ShiftCell{kT, 18, 35, 0}));
    EXPECT_FLOAT_EQ(app.t.EmpHours[1], 8.5f);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(Count(6, s), 0);
    EXPECT_TRUE(app.t.Dirty);
}

TEST_F(GridTest, AnEditAfterANewBuildDoesNotReachTheLastWeeksCell) {
    Build();
    GiveShift(0, 1, 18, 35, 1);
    Select(0, 1);
    CopyShift(app.ctx);
    Select(1, 3);
    Build();  // another week; nobody has clicked into it yet
    app.t.Dirty = false;
    // The copy above has loaded the paste buffer, so only the missing selection keeps this paste
    // from writing to row 6, column 4.
    PasteShift(app.ctx);
    CutShift(app.ctx);
    EXPECT_EQ(Cell(1, 3), u""_s);
    EXPECT_EQ(Sched(1, 3), ShiftCell{});
    EXPECT_FALSE(app.t.Dirty);
}

TEST_F(GridTest, DeleteLeavesClipboardAndPasteBufferAlone) {
    Build();
    GiveShift(1, 2, 14, 30, 1);
    app.clipboard.value = QStringLiteral("kept");
    // These values differ from the 14, 30, 1 of the shift, so a delete that wrote to the buffer
    // would show. ClipLoaded is not set, which is why Paste is still disabled at the end.
    app.t.ClipStart = 1;
    app.t.ClipEnd = 2;
    app.t.ClipShift = 3;
    app.t.Dirty = false;

    Select(1, 2);
    DeleteShift(app.ctx);
    EXPECT_EQ(Cell(1, 2), u""_s);
    EXPECT_EQ(Sched(1, 2), ShiftCell{});
    EXPECT_FLOAT_EQ(app.t.EmpHours[1], 0.0f);
    EXPECT_EQ(Count(2, 1), 0);
    EXPECT_TRUE(app.t.Dirty);
    EXPECT_EQ(app.clipboard.value, u"kept"_s);
    EXPECT_EQ((std::array{app.t.ClipStart, app.t.ClipEnd, app.t.ClipShift}),
              (std::array<std::int16_t, 3>{1, 2, 3}));
    EXPECT_FALSE(app.commands.enabled(Command::Paste));

    // A second Delete finds no shift and changes nothing.
    app.t.Dirty = false;
    DeleteShift(app.ctx);
    EXPECT_FALSE(app.t.Dirty);
}

TEST_F(GridTest, CommandsOutsideEmployeeDayCellsDoNothing) {
    Build();
    GiveShift(0, 0, 18, 35, 1);
    // With a shift in the buffer, the pastes below are stopped by the position of the cell and not
    // by an empty buffer.
    Select(0, 0);
    CopyShift(app.ctx);
    app.t.Dirty = false;
    const Tables before = app.t;

    // The name, hours and last columns of an employee row, then the coverage row, the blank row
    // above the names, the first row below them and the headings.
    const std::pair<int, int> cells[] = {{5, 0}, {5, 8}, {5, 14}, {3, 1}, {4, 1}, {8, 1}, {0, 1}};
    for (const auto& [row, col] : cells) {
        const QString text = app.grid.text(row, col);
        app.grid.currentRow = row;
        app.grid.currentCol = col;
        CutShift(app.ctx);
        DeleteShift(app.ctx);
        PasteShift(app.ctx);
        EXPECT_EQ(app.grid.text(row, col), text) << row << "," << col;
        EXPECT_EQ(app.t.Sched, before.Sched) << row << "," << col;
        EXPECT_EQ(app.t.EmpHours, before.EmpHours) << row << "," << col;
        EXPECT_EQ(app.t.Coverage, before.Coverage) << row << "," << col;
        EXPECT_FALSE(app.t.Dirty) << row << "," << col;
    }
}

// Each edit command is enabled exactly where it would do something: Cut,
// Copy and Delete on a shift, Paste on any employee day cell once a shift
// was copied or cut.
TEST_F(GridTest, EditCommandsAreEnabledWhereTheyWouldDoSomething) {
    Build();
    GiveShift(0, 0, 18, 35, 1);
    // The field loaded says whether a shift was copied or cut before; shift and paste are the
    // expected states. Row 7, column 7 is the last employee's Saturday, the far corner of the
    // cells that take a paste, and row 8 and column 8 lie just past it.
    const struct {
        int row, col;
        bool loaded, shift, paste;
    } cases[] = {
        {5, 1, false, true, false}, {5, 1, true, true, true},   {5, 2, false, false, false},
        {5, 2, true, false, true},  {7, 7, true, false, true},  {5, 0, true, false, false},
        {5, 8, true, false, false}, {4, 3, true, false, false}, {8, 3, true, false, false},
        {0, 2, true, false, false}, {1, 1, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (c.loaded ? " loaded" : ""));
        // Start from the opposite state so that every case shows a change.
        for (Command cmd : {Command::Cut, Command::Copy, Command::Delete})
            app.commands.setEnabled(cmd, !c.shift);
        app.commands.setEnabled(Command::Paste, !c.paste);
        app.t.ClipLoaded = c.loaded;
        app.grid.currentRow = c.row;
        app.grid.currentCol = c.col;
        UpdateEditCommands(app.ctx);
        for (Command cmd : {Command::Cut, Command::Copy, Command::Delete})
            EXPECT_EQ(app.commands.enabled(cmd), c.shift);
        EXPECT_EQ(app.commands.enabled(Command::Paste), c.paste);
    }

    // The states follow the edits themselves.
    app.t.ClipLoaded = false;
    Select(0, 0);
    CutShift(app.ctx);
    EXPECT_FALSE(app.commands.enabled(Command::Cut));
    EXPECT_TRUE(app.commands.enabled(Command::Paste));
    PasteShift(app.ctx);
    EXPECT_TRUE(app.commands.enabled(Command::Cut));
    DeleteShift(app.ctx);
    EXPECT_FALSE(app.commands.enabled(Command::Delete));
}

TEST_F(GridTest, AnEditRewritesOnlyItsCellTheRowTotalsAndCoverage) {
    Build();
    GiveShift(1, 1, 18, 35, 1);
    GiveShift(0, 4, 14, 30, 1);

    std::set<std::pair<int, int>> changed;
    // Connected after the build and the two shifts, so the set holds only what the cut and the
    // paste write.
    QObject::connect(&app.grid, &ScheduleGrid::cellChanged, [&changed](int row, int col) {
        changed.insert({row, col});
    });
    Select(0, 4);
    CutShift(app.ctx);
    Select(2, 4);
    PasteShift(app.ctx);

    // Employee 1's row is untouched; the two edited rows change in their
    // day cell and totals only.
    const std::set<std::pair<int, int>> expected{{5, 5}, {5, 8}, {5, 10}, {7, 5}, {7, 8}, {7, 10}, {3, 5}};
    for (const auto& cell : changed)
        EXPECT_TRUE(expected.count(cell)) << "rewrote " << cell.first << "," << cell.second;
    EXPECT_TRUE(changed.count({5, 5}));
    EXPECT_TRUE(changed.count({7, 5}));
    EXPECT_TRUE(changed.count({5, 8}));
}

}  // namespace
}  // namespace qv
