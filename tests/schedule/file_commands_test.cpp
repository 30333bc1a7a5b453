/*
 * Tests the commands that save and open a week of shifts, from the bytes on disk up to the tables,
 * the grid, its caption and the messages shown. A test starts from the new week the fixture builds
 * in app.t, queues in app.prompts the answers and dialog choices it expects to need, and then runs
 * the command. The prompts record what was asked, so queueing comes before the command and the
 * checks on asked and fileDialogs after it. Both lists grow until a test clears them, which is why
 * some tests index past earlier entries. Damaged files are made from a good save by cutting it or
 * changing chosen bytes.
 */
#include "schedule/file_commands.h"

#include "model/employee_file.h"
#include "model/format.h"
#include "model/schedule_file.h"
#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// Bytes in one record of the schedule file. Records count from 1, so record r starts at byte (r -
// 1) * 12: record 2 covers bytes 12 to 23, and left(119 * kRec) ends just before record 120.
constexpr qsizetype kRec = 12;
// The messages are compared whole, so the \r that breaks the line inside this one has to match
// too.
const QString kInvalid = QStringLiteral("File is either not a valid\rschedule or is corrupted.");
const QString kOverwrite = QStringLiteral("Overwrite Existing File?");
const QString kSaveChanges = QStringLiteral("Save changes to file?");

// Gives an empty array when the file cannot be opened, so a file that is absent and one that is
// empty look alike here. Tests that care about the difference also ask QFile::exists.
QByteArray Slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Has to return void because ASSERT_TRUE returns from the function it stands in. A failed open
// therefore ends this helper and marks the test failed, but the calling test runs on. The file is
// flushed and closed when f goes out of scope.
void Spit(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Availability value k of a week (day k / 3: flag, From, To).
std::int16_t Avail(const std::array<DayAvailability, 7>& days, int k) {
    // k runs from 0 to 20, three values for each of seven days. For example k = 10 gives day 10 /
    // 3 = 3 and remainder 1, the From of day 3.
    const DayAvailability& d = days[static_cast<size_t>(k / 3)];
    return k % 3 == 0 ? d.flag : (k % 3 == 1 ? d.from : d.to);
}

// Three employees, each away on a different day this week, with permanent
// availability unlike the week's; a new, unsaved week of them in row order
// C, A, B with one shift.
class FileCommandsTest : public ::testing::Test {
protected:
    // Runs before each test and is also called by hand inside one, so it must give the same week
    // when repeated. That is why employees is cleared before the three records are pushed again.
    void SetUp() override {
        Tables& t = app.t;
        employees.clear();
        t.DeptNames = {QStringLiteral("Main"), QStringLiteral("Deli")};
        t.DeptBudgets = {1000.0, 500.0};
        t.DeptCount = 2;
        const char* names[] = {"Adams", "Baker", "Cole"};
        for (int j = 0; j < 3; ++j) {
            EmployeeRecord e;
            e.lastName.set(QString::fromLatin1(names[j]));
            e.firstName.set(QStringLiteral("Pat"));
            // Ids 11, 12 and 13 for Adams, Baker and Cole. The rows of a saved week are matched to
            // employees by these ids when it is opened.
            e.empId = static_cast<std::int16_t>(11 + j);
            e.wage = 10;
            e.hourly = kTrue;
            e.fullTime = kTrue;
            for (int d = 0; d < 7; ++d) {
                // Employee j is away on day j + 1: Adams on day 1, Baker on day 2, Cole on day 3.
                // From and To shift with both j and d, so values mixed up between neighbouring
                // days or employees show in a comparison.
                e.weekAvail[static_cast<size_t>(d)] = {d == j + 1 ? kFalse : kTrue,
                                                       static_cast<std::int16_t>(10 + j + d),
                                                       static_cast<std::int16_t>(30 + j + d)};
                // Present every day, from 1 to 47, which differs from every week From (10 to 18)
                // and To (30 to 38). A value taken from the permanent availability can therefore
                // be told from one of the week.
                e.permAvail[static_cast<size_t>(d)] = {kTrue, 1, 47};
            }
            employees.push_back(e);
        }
        // The employees go to disk as well as into EmpTable, because opening a week reads the
        // employee file again: tests that rewrite only that file see the new records after an
        // open.
        WriteEmployees(employees);
        t.EmpTable = employees;

        t.SchedEmpCount = 3;
        // Rows are deliberately not in EmpTable order: row 0 is Cole (index 2), row 1 Adams (index
        // 0), row 2 Baker (index 1). Code that confuses a row with an employee index fails the
        // checks on names and availability.
        t.SchedEmp = {employees[2], employees[0], employees[1]};
        t.Sched.assign(3, WeekCells{});
        // Cole works on day 1 from slot 18 to slot 35. Slots are half hours, so this is 9:00a to
        // 5:30p, and (35 - 18) / 2 gives the 8.5 hours set in EmpHours below.
        t.Sched[0][1] = {kTrue, 18, 35, 1};
        t.EmpHours = {8.5f, 0, 0};
        t.EmpDays.assign(3, 0);
        t.SchedDept = 0;
        t.WeekStart = QStringLiteral("07/14/96");
        t.TimeLabel = SlotTexts();
        app.grid.setRowCount(13);
        // This caption together with an empty PrevSchedFile marks a week that has no file yet, so
        // the first save asks for a name through the dialog.
        app.grid.setCaption(QStringLiteral("Untitled"));
        t.PrevSchedFile.clear();
        // A test that opens a file while this is still true is asked about unsaved changes first.
        // Tests that want a silent open save the week or clear the flag beforehand.
        t.Dirty = true;
        t.WeekOpen = true;
    }

    // Replaces the whole employee file and keeps EmpCount in step with it, but leaves EmpTable
    // alone. Tests use that gap to let the file and the loaded table differ until the next open.
    void WriteEmployees(const std::vector<EmployeeRecord>& records) {
        ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(0, records).ok());
        app.t.EmpCount = static_cast<int>(records.size());
    }

    // Saves the new week under name through the save dialog.
    QString SaveNew(const QString& name) {
        // Suits a week without a file. The dialog choice is queued first because the save consumes
        // it, and a name that already exists would bring up the overwrite question, for which no
        // answer is queued here.
        QString path = app.path(name);
        app.prompts.chooseFile(path);
        EXPECT_TRUE(SaveSchedule(app.ctx));
        return path;
    }

    // Takes the text of every cell, row by row, so that two states of the grid can be compared
    // with one EXPECT_EQ.
    std::vector<QString> GridTexts() const {
        std::vector<QString> out;
        for (int r = 0; r < app.grid.rowCount(); ++r)
            for (int c = 0; c < ScheduleGrid::kColumns; ++c)
                out.push_back(app.grid.text(r, c));
        return out;
    }

    test::TestApp app;
    std::vector<EmployeeRecord> employees;
};

// Round trip: saves the week, changes the employee file and empties the tables, then opens the
// week and checks that everything came from the schedule file.
TEST_F(FileCommandsTest, SavedWeekOpensWithEveryValueAndEveryWeekAvailability) {
    const QString path = SaveNew(QStringLiteral("week.sch"));
    // Sealed beside its build and its write, to the same bytes.
    EXPECT_EQ(Slurp(path), BuildScheduleFile(app.t).value());
    EXPECT_EQ(app.grid.caption(), path);
    EXPECT_EQ(app.t.PrevSchedFile, path);
    EXPECT_TRUE(app.t.HasFile);
    EXPECT_FALSE(app.t.Dirty);
    EXPECT_EQ(app.prompts.fileDialogs.at(0).filter, kScheduleFilter);
    EXPECT_EQ(app.prompts.fileDialogs.at(0).defaultExt, kScheduleExt);
    EXPECT_EQ(app.prompts.fileDialogs.at(0).fileName, QString());
    EXPECT_TRUE(app.prompts.asked.empty());

    // The employee file's week availability has moved on since; the week's own comes back.
    std::vector<EmployeeRecord> later = employees;
    for (EmployeeRecord& e : later)
        e.weekAvail = e.permAvail;
    // With the week availability on disk now equal to the permanent one, the original values
    // checked after the open can only have been restored from the saved week.
    WriteEmployees(later);
    // Empties the shifts and the row count in memory, so that leftovers from before the save
    // cannot satisfy the checks below.
    app.t.Sched.assign(3, WeekCells{});
    app.t.SchedEmpCount = 0;
    app.status.texts.clear();
    // Counts how often the grid announces a reset; the open is expected to refresh it once, not
    // once per row or cell.
    int resets = 0;
    QObject::connect(&app.grid, &ScheduleGrid::reset, [&] { ++resets; });

    OpenSchedule(app.ctx, path);

    const Tables& t = app.t;
    ASSERT_EQ(t.SchedEmpCount, 3);
    for (size_t j = 0; j < 3; ++j)
        EXPECT_EQ(t.EmpTable[j].weekAvail, employees[j].weekAvail) << j;
    EXPECT_EQ(t.SchedEmp[0].lastName.text(), QStringLiteral("Cole"));
    EXPECT_EQ(t.SchedEmp[1].lastName.text(), QStringLiteral("Adams"));
    EXPECT_EQ(t.SchedEmp[2].lastName.text(), QStringLiteral("Baker"));
    EXPECT_EQ(t.SchedEmp[0].weekAvail, employees[2].weekAvail);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ((ShiftCell{kTrue, 18, 35, 1}), t.Sched[0][1]);
    EXPECT_EQ(t.EmpHours[0], 8.5f);
    EXPECT_EQ(t.WeekStart, QStringLiteral("07/14/96"));
    EXPECT_EQ(t.Coverage[1][0], 1);

    // Row 0 of the week is shown in grid row 5, and day d in column d + 1, so the shift
    // Sched[0][1] appears at (5, 2).
    EXPECT_EQ(app.grid.text(5, 2), QStringLiteral("9:00a-5:30p"));
    EXPECT_EQ(app.grid.text(5, 0), QStringLiteral("Cole, Pat "));
    EXPECT_EQ(app.grid.text(6, 2), kUnavailableMark);  // Adams is away on day 1
    EXPECT_EQ(app.grid.text(7, 3), kUnavailableMark);  // Baker on day 2
    EXPECT_EQ(app.grid.text(7, 2), QString());
    EXPECT_EQ(resets, 1);

    EXPECT_EQ(app.grid.caption(), path);
    EXPECT_EQ(t.SchedFile, path);
    EXPECT_EQ(t.PrevSchedFile, path);
    EXPECT_TRUE(t.HasFile);
    EXPECT_FALSE(t.Dirty);
    EXPECT_TRUE(t.WeekOpen);
    EXPECT_EQ(app.recent.caption(0), path);
    EXPECT_TRUE(app.commands.enabled(Command::Save));
    EXPECT_EQ(app.status.texts,
              (QStringList{QStringLiteral("Opening Schedule..."), QStringLiteral("Ready")}));
    EXPECT_FALSE(app.status.busy);
}

// Ten values of Baker's availability share their place in the file with other records and are kept
// a second time further on. When those kept copies are gone or fail their check, all ten fall back
// to the permanent availability, even if just one of them was altered.
TEST_F(FileCommandsTest, AFileWithoutKeptValuesTakesThePermanentAvailabilityForTheOverlaidOnes) {
    const QString path = SaveNew(QStringLiteral("week.sch"));
    const QByteArray saved = Slurp(path);
    QByteArray changed = saved;
    // The first kept value, record 179, no longer what the check value was made over.
    changed[178 * kRec] = static_cast<char>(changed[178 * kRec] ^ 1);
    // With n = 3 employees, 23n + 20 is 89, so the cut after record 176 puts R at 87. Record 179,
    // the first kept value, lies beyond that cut, while in the second case the file keeps its full
    // length and has one bit flipped.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        // As the older program leaves it: nothing after record R + 23n + 20.
        {"cut after the last record", saved.left(176 * kRec)},
        {"a kept value changed", changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(path, c.bytes);
        // Leaves no unsaved changes, so the open goes ahead without a question; no answer is
        // queued for one.
        app.t.Dirty = false;
        OpenSchedule(app.ctx, path);

        ASSERT_EQ(app.t.SchedEmpCount, 3);
        // Records 111 .. 120 lie over values 1 .. 10 of Baker's block.
        for (int k = 0; k < 21; ++k) {
            // Values 1 to 10 run from the From of day 0 to the From of day 3. The flag of day 0 (k
            // = 0) and the To of day 3 (k = 11) lie just outside and must still be the week's own.
            const auto& expected = k >= 1 && k <= 10 ? employees[1].permAvail : employees[1].weekAvail;
            EXPECT_EQ(Avail(app.t.EmpTable[1].weekAvail, k), Avail(expected, k)) << k;
        }
        EXPECT_EQ(app.t.EmpTable[0].weekAvail, employees[0].weekAvail);
        EXPECT_EQ(app.t.EmpTable[2].weekAvail, employees[2].weekAvail);
        // Row 2 is Baker, so the row's record must show the same mixed availability as the
        // employee table.
        EXPECT_EQ(app.t.schedEmp(2).weekAvail, app.t.EmpTable[1].weekAvail);
        EXPECT_EQ(app.grid.text(7, 3), QString());  // Baker's day 2 flag came from the permanent availability
    }
}

// A row with an unknown id keeps its place in the week but loses the person: the count stays 3,
// the record is a default one, and a single note reports it.
TEST_F(FileCommandsTest, ARowWhoseIdBelongsToNoEmployeeIsEmpty) {
    // Row 2 is Baker with id 12; no employee in the file has id 99.
    app.t.SchedEmp[2].empId = 99;
    const QString path = SaveNew(QStringLiteral("week.sch"));
    app.prompts.answer(Msg::IdOk);
    OpenSchedule(app.ctx, path);
    // The open says how many rows name nobody of this data folder.
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_TRUE(app.prompts.asked[0].text.startsWith(u"1 of the 3 rows"_s))
        << app.prompts.asked[0].text.toStdString();
    ASSERT_EQ(app.t.SchedEmpCount, 3);
    EXPECT_EQ(app.t.SchedEmp[2], EmployeeRecord{});
    for (int col : {0, 9, 11, 12, 13})  // the terms; hours and pay are totals
        EXPECT_EQ(app.grid.text(7, col), QString()) << col;
    EXPECT_EQ(app.t.SchedEmp[1].lastName.text(), QStringLiteral("Adams"));
    // The same column is filled for a known employee, which shows that the blanks in row 7 come
    // from the unknown id.
    EXPECT_FALSE(app.grid.text(6, 9).isEmpty());
}

// A week of another data folder: every id names nobody here.
TEST_F(FileCommandsTest, AWeekOfAnotherDataFolderSaysSoWhenItOpens) {
    const QString path = SaveNew(u"week.sch"_s);
    // Every row known: nothing to say.
    OpenSchedule(app.ctx, path);
    EXPECT_TRUE(app.prompts.asked.empty());

    // The ids on disk become 111 to 113 while the saved week still names 11 to 13, so no row finds
    // its employee.
    for (EmployeeRecord& e : employees)
        e.empId = static_cast<std::int16_t>(e.empId + 100);
    WriteEmployees(employees);
    app.prompts.answer(Msg::IdOk);
    OpenSchedule(app.ctx, path);
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_TRUE(app.prompts.asked[0].text.startsWith(u"None of the 3 rows"_s));
    // A note, not a failure: the week did open.
    EXPECT_EQ(app.prompts.asked[0].style, Msg::Information);
    EXPECT_EQ(app.grid.caption(), path);
    EXPECT_FALSE(app.t.Dirty);
}

// OpenFailure tests the path given first and puts the name given second into its sentence. An
// empty result means that the file can be opened.
TEST_F(FileCommandsTest, AFileThatCannotBeOpenedSaysWhyWithItsName) {
    const QString folder = app.path(u"folder.sch"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(OpenFailure(folder, u"folder.sch"_s), u"folder.sch is a folder, not a schedule file."_s);
    EXPECT_EQ(OpenFailure(app.path(u"gone.sch"_s), u"gone.sch"_s),
              u"The schedule file gone.sch was not found."_s);
    const QString locked = SaveNew(u"locked.sch"_s);
    EXPECT_EQ(OpenFailure(locked, u"locked.sch"_s), QString());
    // Root reads any file; the refusal shows only for other users.
    if (geteuid() != 0) {
        // Leaves the owner write access alone, so that reading is refused although the file
        // exists.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        EXPECT_EQ(OpenFailure(locked, u"locked.sch"_s),
                  u"The schedule file locked.sch cannot be opened: permission denied."_s);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// The dialog requests add up through the test: the cancelled Save As is entry 0, SaveNew's dialog
// entry 1 and the second Save As entry 2. A cancelled dialog makes the command return false.
TEST_F(FileCommandsTest, SaveAsOffersTheWeeksOwnNameAndNewNamesGetALowerCaseExtension) {
    EXPECT_EQ(kScheduleExt, u"sch"_s);
    // A new week has no name to offer.
    app.prompts.chooseFile(std::nullopt);
    EXPECT_FALSE(SaveScheduleAs(app.ctx));
    ASSERT_EQ(app.prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(app.prompts.fileDialogs[0].fileName, QString());

    const QString path = SaveNew(u"june.sch"_s);
    app.prompts.chooseFile(std::nullopt);
    EXPECT_FALSE(SaveScheduleAs(app.ctx));
    ASSERT_EQ(app.prompts.fileDialogs.size(), 3u);
    EXPECT_EQ(app.prompts.fileDialogs[2].fileName, u"june.sch"_s);
    // The folder is passed apart from the name, so the dialog starts where the week already lives
    // and offers just june.sch as the name.
    EXPECT_EQ(app.prompts.fileDialogs[2].folder, QFileInfo(path).absolutePath());
    EXPECT_EQ(app.prompts.fileDialogs[2].defaultExt, u"sch"_s);
}

// Opens one bad file after another over a good week and checks that a refused open leaves tables,
// grid, caption, recent list and the bad file itself as they were.
TEST_F(FileCommandsTest, AnInvalidFileChangesNothing) {
    const QString good = SaveNew(QStringLiteral("good.sch"));
    const QByteArray bytes = Slurp(good);
    OpenSchedule(app.ctx, good);
    // Returns a copy of the good file with record r replaced. The value is padded with zeros to 12
    // bytes, so the file keeps its length and the other records stay where they are.
    auto with = [&](int r, QByteArray value) {
        QByteArray b = bytes;
        value.resize(kRec, '\0');
        b.replace((r - 1) * kRec, kRec, value);
        return b;
    };
    // The label goes into the failure messages. An empty optional differs from an empty byte
    // array: it means that no file is written at all.
    struct Case {
        const char* what;
        std::optional<QByteArray> bytes;  // none: no such file
    };
    // Numbers are stored low byte first: ffff in the count record reads as -1 and 0a00 as 10, in a
    // file written for 3. In record 119 the text states a length of 9, but after the 4 leading
    // bytes a 12-byte record has room for 8, just enough for 07/14/96.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"too short", bytes.left(119 * kRec)},
        {"cut inside the availability", bytes.left(140 * kRec)},
        {"leading check", with(1, QByteArray::fromHex("02008306"))},
        {"trailing check", with(120, QByteArray::fromHex("02000813"))},
        {"negative count", with(2, QByteArray::fromHex("0200ffff"))},
        {"count too big for the file", with(2, QByteArray::fromHex("02000a00"))},
        {"unknown kind", with(7, QByteArray::fromHex("07000100"))},
        {"text past its record", with(119, QByteArray::fromHex("0800090030372f31342f3936"))},
    };
    // The state to compare with is taken after the good file was opened, so it already includes
    // what a successful open does to the grid and the recent list.
    const std::vector<QString> grid = GridTexts();
    const Tables before = app.t;
    const QString recent0 = app.recent.caption(0);
    for (const Case& c : cases) {
        const QString bad = app.path(QStringLiteral("bad.sch"));
        // Removes the file of the previous case, so the case without bytes really finds nothing
        // there.
        QFile::remove(bad);
        if (c.bytes)
            Spit(bad, *c.bytes);
        app.prompts.asked.clear();
        app.status.texts.clear();
        app.prompts.answer(Msg::IdOk);

        OpenSchedule(app.ctx, bad);

        ASSERT_EQ(app.prompts.asked.size(), 1u) << c.what;
        // A file that is not there is not called corrupted.
        EXPECT_EQ(
            app.prompts.asked[0].text,
            c.bytes ? kInvalid : u"The schedule file %1 was not found."_s.arg(QDir::toNativeSeparators(bad)))
            << c.what;
        EXPECT_EQ(app.prompts.asked[0].style, 48) << c.what;
        EXPECT_EQ(app.status.texts,
                  (QStringList{QStringLiteral("Opening Schedule..."), QStringLiteral("Ready")}));
        EXPECT_EQ(GridTexts(), grid) << c.what;
        EXPECT_EQ(app.grid.caption(), good) << c.what;
        EXPECT_EQ(app.recent.caption(0), recent0) << c.what;
        EXPECT_EQ(app.recent.caption(1), QString()) << c.what;
        EXPECT_EQ(app.t.SchedFile, good) << c.what;
        EXPECT_EQ(app.t.SchedEmpCount, before.SchedEmpCount) << c.what;
        EXPECT_EQ(app.t.Sched, before.Sched) << c.what;
        EXPECT_EQ(app.t.WeekStart, before.WeekStart) << c.what;
        EXPECT_EQ(app.t.EmpTable, before.EmpTable) << c.what;
        // An open must not create the file it failed to find.
        EXPECT_EQ(c.bytes.has_value(), QFile::exists(bad)) << c.what;
        if (c.bytes)
            EXPECT_EQ(Slurp(bad), *c.bytes) << c.what;
    }

    // The next Save still goes to the week's own file, not to the one that failed.
    const QByteArray badBytes = Slurp(app.path(QStringLiteral("bad.sch")));
    // Dirty is not set here, yet the save below stores the 4: SaveSchedule writes when it is
    // called, whatever that flag says.
    app.t.EmpHours[0] = 4;
    EXPECT_TRUE(SaveSchedule(app.ctx));
    EXPECT_EQ(Slurp(app.path(QStringLiteral("bad.sch"))), badBytes);
    EXPECT_EQ(ReadScheduleFile(good)->hours[0], 4.0f);
}

// Plays the question about unsaved changes four times: Cancel, Yes with the save dialog cancelled,
// No with the open dialog cancelled, and No with a file chosen. Only the last replaces the week;
// the name "none" makes OpenSchedule ask for a file by dialog.
TEST_F(FileCommandsTest, OpenAsksAboutUnsavedChangesAndUsesTheOpenDialog) {
    const QString path = SaveNew(QStringLiteral("week.sch"));
    // SaveNew has given the week a file. Back under this caption, a Yes to the question leads to
    // the save dialog, which can then be cancelled.
    app.grid.setCaption(QStringLiteral("Untitled"));
    app.t.Dirty = true;
    app.prompts.fileDialogs.clear();
    // Emptied so that the check after the cancelled open shows that no entry was added.
    app.recent.setCaption(0, QString());

    app.prompts.answer(Msg::IdCancel);  // Cancel: nothing at all
    OpenSchedule(app.ctx, QStringLiteral("none"));
    app.prompts.answer(Msg::IdYes);  // Yes, then the save dialog cancelled: stops
    app.prompts.chooseFile(std::nullopt);
    OpenSchedule(app.ctx, QStringLiteral("none"));
    EXPECT_EQ(app.prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(app.grid.caption(), QStringLiteral("Untitled"));
    EXPECT_TRUE(app.t.Dirty);

    app.prompts.answer(Msg::IdNo);  // No: the open dialog, cancelled
    app.prompts.chooseFile(std::nullopt);
    OpenSchedule(app.ctx, QStringLiteral("none"));
    EXPECT_EQ(app.grid.caption(), QStringLiteral("Untitled"));
    EXPECT_EQ(app.recent.caption(0), QString());

    app.prompts.answer(Msg::IdNo);
    app.prompts.chooseFile(path);
    OpenSchedule(app.ctx, QStringLiteral("none"));
    EXPECT_EQ(app.grid.caption(), path);
    EXPECT_FALSE(app.t.Dirty);

    // Four opens give four questions but three dialogs, because the first Cancel ends the command
    // before any dialog. Entry 0 is the save dialog after Yes, entries 1 and 2 are open dialogs.
    ASSERT_EQ(app.prompts.asked.size(), 4u);
    for (const auto& asked : app.prompts.asked) {
        EXPECT_EQ(asked.text, kSaveChanges);
        EXPECT_EQ(asked.style, 35);
    }
    ASSERT_EQ(app.prompts.fileDialogs.size(), 3u);
    EXPECT_EQ(app.prompts.fileDialogs[2].filter, kScheduleFilter);
    EXPECT_EQ(app.prompts.fileDialogs[2].defaultExt, kScheduleExt);
    EXPECT_EQ(app.prompts.fileDialogs[2].fileName, QString());
    // Nothing queued is left over, so each answer and choice was asked for.
    EXPECT_TRUE(app.prompts.exhausted());
}

// The overwrite question depends on whether the target is the file the week belongs to. Each case
// states the dialog target, the answer if a question is expected, and whether the file must end up
// written.
TEST_F(FileCommandsTest, AsksBeforeReplacingAnotherFileOnly) {
    enum Week { New, Opened };
    enum Cmd { Save, SaveAs };
    struct Case {
        const char* what;
        Week week;
        Cmd cmd;
        const char* target;  // nullptr: no dialog expected
        std::optional<int> answer;
        bool written;
    };
    // "old.sch" is the file the opened week came from; "other.sch" exists too.
    const Case cases[] = {
        {"new week over an existing file, Yes", New, Save, "other.sch", Msg::IdYes, true},
        {"new week over an existing file, No", New, Save, "other.sch", Msg::IdNo, false},
        {"new week over an existing file, Cancel", New, Save, "other.sch", Msg::IdCancel, false},
        {"new week under a fresh name", New, Save, "fresh.sch", std::nullopt, true},
        {"new week, Save As over the file opened before", New, SaveAs, "old.sch", Msg::IdNo, false},
        {"saving the open file again", Opened, Save, nullptr, std::nullopt, true},
        {"Save As under its own name", Opened, SaveAs, "old.sch", std::nullopt, true},
        {"Save As over another file, No", Opened, SaveAs, "other.sch", Msg::IdNo, false},
        {"Save As over another file, Yes", Opened, SaveAs, "other.sch", Msg::IdYes, true},
    };
    // This file is written once and not restored between cases. The case that answers No over
    // old.sch must therefore stand before those that save into it, because they leave 2 hours
    // there and the check for an unwritten file looks for that value.
    const QString old = SaveNew(QStringLiteral("old.sch"));
    const QString other = app.path(QStringLiteral("other.sch"));
    // Taken after the save, when Dirty is false, so the open at the start of each case asks
    // nothing.
    const Tables week = app.t;
    for (const Case& c : cases) {
        app.t = week;
        // These bytes are not a readable schedule, so a later successful read of other.sch proves
        // that the command wrote it.
        Spit(other, "not yet a week");
        QFile::remove(app.path(QStringLiteral("fresh.sch")));
        app.prompts.asked.clear();
        app.prompts.fileDialogs.clear();
        OpenSchedule(app.ctx, old);
        ASSERT_EQ(app.grid.caption(), old);
        app.t.EmpHours[0] = 2;  // an edit, so a written file shows it
        app.t.Dirty = true;
        // Turns the opened week back into a new one. SchedFile still names old.sch, yet saving
        // over old.sch must ask, so that field alone does not make a file the week's own.
        if (c.week == New) {
            app.grid.setCaption(QStringLiteral("Untitled"));
            app.t.PrevSchedFile.clear();
            app.t.HasFile = false;
        }
        const QByteArray oldBytes = Slurp(old);
        const QString caption = app.grid.caption();
        // Where no dialog is expected, the save has to go to the file the week was opened from.
        const QString target = c.target ? app.path(QString::fromLatin1(c.target)) : old;
        if (c.target)
            app.prompts.chooseFile(target);
        if (c.answer)
            app.prompts.answer(*c.answer);

        const bool saved = c.cmd == Save ? SaveSchedule(app.ctx) : SaveScheduleAs(app.ctx);

        EXPECT_EQ(saved, c.written) << c.what;
        EXPECT_EQ(app.prompts.fileDialogs.size(), c.target ? 1u : 0u) << c.what;
        // Stops the test when the number differs, since the lines below index the first question.
        ASSERT_EQ(app.prompts.asked.size(), c.answer ? 1u : 0u) << c.what;
        if (c.answer) {
            EXPECT_EQ(app.prompts.asked[0].text, kOverwrite) << c.what;
            EXPECT_EQ(app.prompts.asked[0].style, 291) << c.what;
        }
        auto stored = ReadScheduleFile(target);
        // Covers both outcomes: 2 hours must be stored if the case writes, and must not be found
        // if it does not. The ok() test comes first because other.sch may still be unreadable.
        EXPECT_EQ(stored.ok() && stored->hours[0] == 2.0f, c.written) << c.what;
        if (c.written) {
            EXPECT_EQ(app.grid.caption(), target) << c.what;
            EXPECT_EQ(app.t.SchedFile, target) << c.what;
            EXPECT_EQ(app.t.PrevSchedFile, target) << c.what;
            EXPECT_FALSE(app.t.Dirty) << c.what;
            EXPECT_TRUE(app.t.HasFile) << c.what;
        } else {
            EXPECT_EQ(app.grid.caption(), caption) << c.what;
            EXPECT_EQ(app.t.SchedFile, old) << c.what;
            EXPECT_TRUE(app.t.Dirty) << c.what;
            EXPECT_EQ(Slurp(old), oldBytes) << c.what;
            if (target == other)
                EXPECT_EQ(Slurp(other), QByteArray("not yet a week")) << c.what;
        }
    }
}

// When the file on disk no longer holds what this program last saw, Save asks: Cancel leaves both
// sides alone, No leads to Save As, and Yes writes over the other program's bytes.
TEST_F(FileCommandsTest, SaveAsksBeforeWritingOverAWeekAnotherProgramChanged) {
    const QString path = SaveNew(u"week.sch"_s);
    const QByteArray ours = Slurp(path);
    // Saved again unchanged on disk: no question.
    const size_t before = app.prompts.asked.size();
    ASSERT_TRUE(SaveSchedule(app.ctx));
    EXPECT_EQ(app.prompts.asked.size(), before);

    QByteArray theirs = ours;
    // Flips one bit of the last byte, so the length stays the same and the change shows in the
    // content alone.
    theirs[theirs.size() - 1] = static_cast<char>(theirs.back() ^ 1);
    const QString copy = app.path(u"copy.sch"_s);
    const struct {
        int answer;
        bool saved;
        QByteArray onDisk;  // what the week's file holds afterwards
        QString caption;
    } cases[] = {
        {Msg::IdCancel, false, theirs, path},
        {Msg::IdNo, true, theirs, copy},  // Save As, under another name
        {Msg::IdYes, true, ours, path},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The No case leaves the week named after the copy, so its name is put back to the
        // original file before each save.
        app.grid.setCaption(path);
        app.t.SchedFile = path;
        app.t.PrevSchedFile = path;
        Spit(path, theirs);
        // An existing copy would add an overwrite question to the No case, and no answer is queued
        // for it.
        QFile::remove(copy);
        app.t.Dirty = true;
        app.prompts.answer(c.answer);
        if (c.answer == Msg::IdNo)
            app.prompts.chooseFile(copy);

        EXPECT_EQ(SaveSchedule(app.ctx), c.saved);
        ASSERT_FALSE(app.prompts.asked.empty());
        EXPECT_TRUE(app.prompts.asked.back().text.contains(u"changed by another program"_s))
            << app.prompts.asked.back().text.toStdString();
        EXPECT_EQ(Slurp(path), c.onDisk);
        EXPECT_EQ(app.grid.caption(), c.caption);
        EXPECT_EQ(app.t.Dirty, !c.saved);
        if (c.answer == Msg::IdNo)
            EXPECT_EQ(Slurp(copy), ours);
        EXPECT_TRUE(app.prompts.exhausted());
    }
}

// Opening reads only as far as the week reaches, yet a change past it is
// still another program's change to the file.
TEST_F(FileCommandsTest, SaveAsksWhenAnotherProgramChangedBytesPastTheWeek) {
    const QString path = SaveNew(u"week.sch"_s);
    const QByteArray week = Slurp(path);
    Spit(path, week + QByteArray("tail"));
    OpenSchedule(app.ctx, path);
    ASSERT_EQ(app.grid.caption(), path);
    // Same length and the same week as what was opened; just the four bytes after the week differ.
    // Comparing the part the open reads, or the sizes, would not notice it.
    Spit(path, week + QByteArray("TAIL"));

    app.t.Dirty = true;
    app.prompts.answer(Msg::IdCancel);
    EXPECT_FALSE(SaveSchedule(app.ctx));
    ASSERT_FALSE(app.prompts.asked.empty());
    EXPECT_TRUE(app.prompts.asked.back().text.contains(u"changed by another program"_s));
    EXPECT_EQ(Slurp(path), week + QByteArray("TAIL"));
}

// What this program saw of its file comes from its own save or from its
// open, which may have read only part of the file: any change of a byte
// anywhere makes Save ask, the same bytes written again do not.
TEST_F(FileCommandsTest, SaveAsksOnlyWhenTheFileHoldsOtherBytesThanItSaw) {
    const QString path = SaveNew(u"week.sch"_s);
    const QByteArray week = Slurp(path);
    QByteArray middle = week;
    middle[week.size() / 2] = static_cast<char>(middle[week.size() / 2] ^ 1);
    const struct {
        const char* what;
        QByteArray seen;   // the file as saved or opened
        QByteArray later;  // what another program left in it
        bool asks;
    } cases[] = {
        {"the same bytes again", week, week, false},
        {"a byte in the middle", week, middle, true},
        {"a byte shorter", week, week.chopped(1), true},
        {"a byte longer", week, week + QByteArray(1, '\0'), true},
        {"the same bytes past the week", week + QByteArray("tail"), week + QByteArray("tail"), false},
        {"past the week, a byte shorter", week + QByteArray("tail"), week + QByteArray("tai"), true},
    };
    // Runs the four cases whose first bytes are the week itself through a save and all six through
    // an open, ten runs in total.
    for (bool opened : {false, true}) {
        for (const auto& c : cases) {
            // A save only ever sees the week it wrote.
            if (!opened && c.seen != week)
                continue;
            SCOPED_TRACE(std::string(c.what) + (opened ? ", opened" : ", saved"));
            app.grid.setCaption(path);
            app.t.SchedFile = path;
            // On the save path this puts back the bytes the program last saw, which undoes the
            // change from the previous case, so the save below goes through without a question.
            Spit(path, c.seen);
            if (opened) {
                app.t.Dirty = false;
                OpenSchedule(app.ctx, path);
                ASSERT_EQ(app.grid.caption(), path);
            } else {
                app.t.Dirty = true;
                ASSERT_TRUE(SaveSchedule(app.ctx));
            }
            Spit(path, c.later);
            app.t.Dirty = true;
            // The questions of earlier runs stay in the list, so this run is judged by how much
            // the list grows.
            const size_t before = app.prompts.asked.size();
            if (c.asks)
                app.prompts.answer(Msg::IdCancel);
            EXPECT_EQ(SaveSchedule(app.ctx), !c.asks);
            EXPECT_EQ(app.prompts.asked.size(), before + (c.asks ? 1 : 0));
            // A cancelled save must leave the other program's bytes in place.
            if (c.asks)
                EXPECT_EQ(Slurp(path), c.later);
            EXPECT_TRUE(app.prompts.exhausted());
        }
    }
}

// A week names the employees with their wages: saved among the data files it
// is as private as they are; saved elsewhere it is meant to be passed on.
TEST_F(FileCommandsTest, AWeekSavedAmongTheDataFilesIsTheOwnersAlone) {
    // The QUORVANT entries lie in the data folder and must end as 0600 even if the file was
    // readable by others before. Elsewhere a new file gets the usual mode, and an existing one
    // keeps its own: 0664 stays, although the mask would take the group's write bit from a new
    // file.
    const struct {
        const char* name;
        mode_t before;  // 0: a new file
        mode_t after;
    } cases[] = {
        {"QUORVANT/new.sch", 0, 0600},
        {"QUORVANT/old.sch", 0644, 0600},
        {"new.sch", 0, 0644},
        {"shared.sch", 0664, 0664},
    };
    // Fixes the expected mode of new files whatever the user's own mask is: 0666 without the bits
    // of 022 gives 0644. The mask belongs to the whole process, not to this test.
    const mode_t oldMask = ::umask(022);
    const Tables week = app.t;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.t = week;
        const QString path = app.path(QString::fromLatin1(c.name));
        if (c.before != 0) {
            Spit(path, "an older week");
            // chmod is not subject to the mask, so the older file gets exactly the mode of the
            // case. Since it exists, Save As will ask about overwriting it, and the Yes is queued
            // below.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.before), 0);
            app.prompts.answer(Msg::IdYes);
        }
        app.prompts.chooseFile(path);
        ASSERT_TRUE(SaveScheduleAs(app.ctx));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // st_mode also holds the file type; 07777 keeps just the permission bits.
        EXPECT_EQ(st.st_mode & 07777, c.after);
    }
    ::umask(oldMask);
}

TEST_F(FileCommandsTest, AFailedSaveSaysWhyAndKeepsEverything) {
    // A name as long as the system allows leaves no room for the temporary
    // file beside it; the others fail where a folder cannot be written or is gone.
    struct Case {
        const char* what;
        QString folder;
        QString name;
        bool needsPermissions;
    };
    // 251 letters and the 4 characters of .sch make 255, the usual limit for one name on Linux
    // file systems. The file itself can exist, but a longer temporary name beside it cannot.
    const Case cases[] = {
        {"longest name", app.path(QStringLiteral("long")),
         QString(251, QLatin1Char('w')) + QStringLiteral(".sch"), false},
        {"read-only folder", app.path(QStringLiteral("ro")), QStringLiteral("week.sch"), true},
    };
    for (const Case& c : cases) {
        if (c.needsPermissions && geteuid() == 0)
            continue;  // permissions do not stop root
        // Each case starts from the full fixture week again, without the edit and the caption of
        // the case before.
        SetUp();
        ASSERT_TRUE(QDir().mkpath(c.folder));
        const QString path = c.folder + QLatin1Char('/') + c.name;
        // Written directly instead of through the save command, whose temporary file would already
        // fail beside the longest name.
        Spit(path, BuildScheduleFile(app.t).value());
        app.t.Dirty = false;
        OpenSchedule(app.ctx, path);
        ASSERT_EQ(app.grid.caption(), path) << c.what;
        const QByteArray before = Slurp(path);
        // Creating or replacing a file needs write permission on the folder, so this is taken away
        // after the week was opened; the file itself stays readable.
        if (c.needsPermissions)
            QFile::setPermissions(c.folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        app.t.EmpHours[0] = 3;
        app.t.Dirty = true;
        app.prompts.asked.clear();
        app.prompts.answer(Msg::IdOk);

        EXPECT_FALSE(SaveSchedule(app.ctx)) << c.what;

        ASSERT_EQ(app.prompts.asked.size(), 1u) << c.what;
        EXPECT_TRUE(app.prompts.asked[0].text.contains(path)) << c.what;
        // The message has more than one line: a \r after the start separates its parts.
        EXPECT_GT(app.prompts.asked[0].text.indexOf(QLatin1Char('\r')), 0) << c.what;
        EXPECT_FALSE(app.prompts.asked[0].text.contains(QStringLiteral("Unknown error"))) << c.what;
        EXPECT_EQ(app.prompts.asked[0].style, 48) << c.what;
        EXPECT_TRUE(app.t.Dirty) << c.what;
        EXPECT_EQ(app.grid.caption(), path) << c.what;
        EXPECT_EQ(Slurp(path), before) << c.what;
        // One file in the folder means that the failed save left no temporary file behind.
        EXPECT_EQ(QDir(c.folder).entryList(QDir::Files).size(), 1) << c.what;
        // Gives write permission back, without which the folder's contents could not be removed
        // later.
        QFile::setPermissions(c.folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Save As into a folder that is gone: the week keeps its own name.
    const QString own = app.t.SchedFile;
    app.prompts.chooseFile(app.path(QStringLiteral("gone/week.sch")));
    app.prompts.asked.clear();
    app.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(SaveScheduleAs(app.ctx));
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(QStringLiteral("gone")));
    EXPECT_EQ(app.t.SchedFile, own);
    EXPECT_EQ(app.grid.caption(), own);
    EXPECT_TRUE(app.t.Dirty);
}

// A week can be known by a name with a drive letter. The caption and the recent list keep that
// name as given, while reading and writing go to the mapped file, whose name is in lower case
// here.
TEST_F(FileCommandsTest, ANameWithADriveLetterOpensAndSavesTheFileItMapsTo) {
    const QString native = app.dataPath(QStringLiteral("week.sch"));
    app.prompts.chooseFile(native);
    ASSERT_TRUE(SaveSchedule(app.ctx));
    const QString stored = QStringLiteral("C:\\QUORVANT\\WEEK.SCH");

    OpenSchedule(app.ctx, stored);
    ASSERT_EQ(app.grid.caption(), stored);
    EXPECT_EQ(app.recent.caption(0), stored);
    app.t.EmpHours[0] = 6;
    app.t.Dirty = true;
    EXPECT_TRUE(SaveSchedule(app.ctx));
    // Reading the 6 hours through the native path shows that the save under the drive-letter name
    // reached the same file.
    EXPECT_EQ(ReadScheduleFile(native)->hours[0], 6.0f);
    EXPECT_EQ(QDir(app.dataPath(QString())).entryList(QDir::Files).filter(QStringLiteral(".sch")).size(), 1);
}

// 07/14/199 has 9 characters where 8 fit. The save is refused with a message that names both the
// date and the limit, and the week stays new and unsaved.
TEST_F(FileCommandsTest, AStartingDateTooLongIsRefusedBeforeWriting) {
    app.t.WeekStart = QStringLiteral("07/14/199");
    const QString path = app.path(QStringLiteral("week.sch"));
    app.prompts.chooseFile(path);
    app.prompts.answer(Msg::IdOk);
    EXPECT_FALSE(SaveSchedule(app.ctx));
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(QStringLiteral("07/14/199")));
    EXPECT_TRUE(app.prompts.asked[0].text.contains(QStringLiteral("8 characters")));
    // Neither a complete nor a partial file may appear under the chosen name.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(app.t.Dirty);
    EXPECT_EQ(app.grid.caption(), QStringLiteral("Untitled"));
}

}  // namespace
}  // namespace qv
