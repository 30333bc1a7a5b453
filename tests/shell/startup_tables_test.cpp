/*
 * Runs LoadStartupTables on real configuration, employee and settings files and compares the
 * tables it fills. SetUp writes the three files and leaves stale values in the tables; a test may
 * then empty or damage a file before it loads. ExpectSettledState holds the results that a full
 * load and a partly failed one share.
 */
#include "shell/startup.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

EmployeeRecord Named(const QString& last, std::int16_t id) {
    EmployeeRecord r;
    r.lastName.set(last);
    r.empId = id;
    return r;
}

// A failed open ends just this helper, not the test. The file closes on return, so the bytes are
// on disk before the load.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two employees (of three records on file), two departments, the second
// without a name in the settings file, and one recent file.
class StartupTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        using TV = TaggedValue;
        // Pairs of record number and value. The budgets are stored as two float kinds; 1250.5 and
        // 300.0 are exact in both, so they compare equal as doubles.
        std::vector<std::pair<int, TV>> cfg{
            {CfgRec::EmpCount, TV::FromInt16(2)},
            {CfgRec::DeptCount, TV::FromInt16(2)},
            {CfgRec::DefaultTexts, TV::FromText(u"7.25")},
            {CfgRec::DefaultDept, TV::FromInt16(1)},
            {CfgRec::DefaultOptions + 2, TV::FromInt16(kTrue)},
            {CfgRec::ShiftTimes, TV::FromInt16(15)},
            {CfgRec::ShiftTimes + 62, TV::FromInt16(3)},
            {CfgRec::SpareSetting, TV::FromInt32(123456)},
            {CfgRec::LastEmpId, TV::FromInt16(7)},
            {CfgRec::Budgets, TV::FromFloat64(1250.5)},
            {CfgRec::Budgets + 1, TV::FromFloat32(300.0f)},
        };
        ASSERT_TRUE(ConfigFile(app.t.CfgFile).write(cfg));
        // The configuration counts two employees, so the third record, Gone, must stay out of
        // EmpTable.
        const std::vector<EmployeeRecord> people{Named(u"Adams"_s, 3), Named(u"Baker"_s, 7),
                                                 Named(u"Gone"_s, 5)};
        ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(0, people));
        WriteFile(app.path(u"QUORVANT.INI"_s), "[Quorvant]\r\nDept 1=Sales\r\n0=C:\\WEEKS\\A.SCH\r\n");

        // Left over from before, to be reset.
        app.t.Dirty = true;
        app.t.WeekOpen = true;
        // Each stale value differs from the one ExpectSettledState wants, here 5 against 2, so a
        // skipped reset shows.
        app.t.GraphDrawMode = 5;
        app.t.GraphPrintType = 1;
        app.t.FirstEmpRow = 0;
    }

    void ExpectSettledState() {
        const Tables& t = app.t;
        EXPECT_EQ(t.FirstEmpRow, 5);
        EXPECT_FALSE(t.Dirty);
        EXPECT_FALSE(t.WeekOpen);
        EXPECT_EQ(t.GraphDrawMode, 2);
        EXPECT_EQ(t.GraphPrintType, 0);
        EXPECT_EQ(t.DeptNames, (std::vector<QString>{u"Sales"_s, u"Main"_s}));
        EXPECT_EQ(app.recent.caption(0), u"C:\\WEEKS\\A.SCH"_s);
        EXPECT_TRUE(app.recent.separatorVisible());
        ASSERT_FALSE(app.status.texts.empty());
        EXPECT_EQ(app.status.texts.front(), u"Initializing Program..."_s);
        EXPECT_EQ(app.status.texts.back(), u"Ready"_s);
    }

    test::TestApp app;
};

TEST_F(StartupTablesTest, LoadsEveryTableFromTheFiles) {
    ASSERT_TRUE(LoadStartupTables(app.ctx));
    ExpectSettledState();
    const Tables& t = app.t;
    EXPECT_EQ(t.EmpCount, 2);
    EXPECT_EQ(t.SchedEmpCount, 2);
    ASSERT_EQ(t.EmpTable.size(), 2u);
    EXPECT_EQ(t.EmpTable[0].lastName.text(), u"Adams"_s);
    EXPECT_EQ(t.EmpTable[1].empId, 7);
    EXPECT_EQ(t.DeptCount, 2);
    EXPECT_EQ(t.DeptBudgets, (std::vector<double>{1250.5, 300.0}));
    EXPECT_EQ(t.LastEmpId, 7);
    EXPECT_EQ(t.SpareSetting, TaggedValue::FromInt32(123456));
    EXPECT_EQ(t.EmpDefaults.texts[0], u"7.25"_s);
    EXPECT_EQ(t.EmpDefaults.dept, 1);
    // The offset within a block of records is the index: DefaultOptions + 2 lands in options[2].
    EXPECT_EQ(t.EmpDefaults.options[2], kTrue);
    EXPECT_EQ(t.ShiftTimes[0], 15);
    EXPECT_EQ(t.ShiftTimes[62], 3);
}

TEST_F(StartupTablesTest, EmptyConfigurationAndNoEmployeeFileStartEmpty) {
    // Without records the counts are 0, and no department is named although the settings file
    // still has Dept 1=Sales. Recent files come from the settings file, so they remain.
    WriteFile(app.t.CfgFile, {});
    QFile::remove(app.t.DatFile);
    ASSERT_TRUE(LoadStartupTables(app.ctx));
    EXPECT_EQ(app.t.EmpCount, 0);
    EXPECT_TRUE(app.t.EmpTable.empty());
    EXPECT_TRUE(app.t.DeptNames.empty());
    EXPECT_TRUE(app.t.DeptBudgets.empty());
    EXPECT_EQ(app.t.LastEmpId, 0);
    EXPECT_EQ(app.recent.caption(0), u"C:\\WEEKS\\A.SCH"_s);
}

TEST_F(StartupTablesTest, AFailedReadIsReportedAfterLoadingTheRest) {
    const struct {
        const char* name;
        void (*spoil)(const Tables&);
        bool employeesRead;
    } cases[] = {
        {"budget record of an unknown kind",
         [](const Tables& t) {
             QFile f(t.CfgFile);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Records count from 1, so record n starts at (n - 1) * kRecordLength. ReadWrite
             // keeps the rest of the file; two bytes change.
             f.seek(qint64{CfgRec::Budgets - 1} * ConfigFile::kRecordLength);
             f.write(QByteArray("\x63\x00", 2));
         },
         true},
        {"employee file that is a folder",
         [](const Tables& t) {
             QFile::remove(t.DatFile);
             QDir().mkpath(t.DatFile);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run this once; each case needs it again to restore spoiled files and
        // stale values.
        SetUp();
        app.status.texts.clear();
        c.spoil(app.t);

        const Status s = LoadStartupTables(app.ctx);
        ASSERT_FALSE(s);
        const QString file = c.employeesRead ? u"quorvant.cfg"_s : u"quorvant.dat"_s;
        EXPECT_TRUE(s.error().message().contains(file)) << s.error().message().toStdString();
        ExpectSettledState();
        // The configuration file gives the row count, so two rows exist even when the employee
        // file cannot be read; they are blank then, not left from the case before.
        ASSERT_EQ(app.t.EmpTable.size(), 2u);
        EXPECT_EQ(app.t.EmpTable[0].lastName.text(), c.employeesRead ? u"Adams"_s : QString());
        EXPECT_EQ(app.t.ShiftTimes[0], 15);
        // Removes the folder so that a later SetUp could write a file there; on a plain file it
        // does nothing.
        QDir(app.t.DatFile).removeRecursively();
    }
}

}  // namespace
}  // namespace qv
