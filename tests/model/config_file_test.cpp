/*
 * Checks the configuration file's load and save functions, and ConfigFile itself, against images
 * built byte by byte with CfgBytes. A test typically writes an image with put(), runs a Load or
 * Save function on the fixture's Tables or opens a ConfigFile on the same path, and then compares
 * values or the raw bytes from onDisk(). Records are numbered from 1, so record r starts at byte
 * (r - 1) * kRec. LoadStartupCounts has to run before LoadBudgets, because the department count it
 * loads decides how many budgets there are.
 */
#include "model/config_file.h"

#include "support/cfg_bytes.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

namespace qv {
namespace {

using test::CfgBytes;
constexpr qsizetype kRec = CfgBytes::kRec;

class ConfigFileTest : public ::testing::Test {
protected:
    // Only the path is set here; no file exists until a test calls put() or saves something. A
    // failed assertion in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        t.CfgFile = dir.filePath(QStringLiteral("quorvant.cfg"));
    }
    // Opening with WriteOnly truncates, so the file holds exactly these bytes, which are flushed
    // when f goes out of scope. A failed ASSERT leaves only put(), not the test that called it.
    void put(const QByteArray& bytes) {
        QFile f(t.CfgFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that is missing or cannot be opened gives the same empty array as an empty file, so a
    // test that must tell them apart has to ask QFile::exists.
    QByteArray onDisk() const {
        QFile f(t.CfgFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Deletes the folder and its contents when the test ends, which needs the folder to be
    // writable by then.
    QTemporaryDir dir;
    Tables t;
};

// What a fresh installation must show: an empty file and a missing one both
// read as a configuration without employees, departments or defaults.
TEST_F(ConfigFileTest, EmptyOrMissingFileReadsAllZeros) {
    // The first round reads an empty file, the second the same path with the file removed.
    for (const bool exists : {true, false}) {
        if (exists)
            put({});
        else
            QFile::remove(t.CfgFile);
        // Values other than zero go in first, in both rounds, so a loader that merely leaves a
        // field alone fails the checks below.
        t.EmpCount = t.DeptCount = 9;
        t.LastEmpId = 9;
        t.SpareSetting = TaggedValue::FromInt16(9);
        t.ShiftTimes.fill(9);
        t.EmpDefaults.texts.fill(QStringLiteral("x"));
        t.EmpDefaults.dept = 9;
        t.EmpDefaults.options.fill(9);

        ASSERT_TRUE(LoadStartupCounts(t).ok());
        ASSERT_TRUE(LoadShiftTimes(t).ok());
        ASSERT_TRUE(LoadEmployeeDefaults(t).ok());
        ASSERT_TRUE(LoadBudgets(t).ok());
        EXPECT_EQ(t.EmpCount, 0);
        EXPECT_EQ(t.DeptCount, 0);
        EXPECT_EQ(t.LastEmpId, 0);  // so the first employee gets id 1
        EXPECT_TRUE(t.SpareSetting.isEmpty());
        EXPECT_TRUE(t.DeptBudgets.empty());
        for (std::int16_t v : t.ShiftTimes)
            EXPECT_EQ(v, 0);
        for (const QString& s : t.EmpDefaults.texts)
            EXPECT_EQ(s, QString());
        EXPECT_EQ(t.EmpDefaults.dept, 0);
        for (std::int16_t v : t.EmpDefaults.options)
            EXPECT_EQ(v, 0);
        ConfigFile cfg(t.CfgFile);
        for (int r : {CfgRec::PasswordPresent, CfgRec::Protection}) {
            auto v = cfg.read(r);
            ASSERT_TRUE(v.ok());
            EXPECT_TRUE(v->isEmpty());
            EXPECT_EQ(v->toInt16(), 0);
        }
    }
}

TEST_F(ConfigFileTest, StartupCountsAcceptEveryKind) {
    CfgBytes cfg;
    // Text, Int32, Float64 and Int16 each appear once, so every value passes through a different
    // conversion.
    cfg.text(1, "12").i32(2, 3).f64(99, 2.5).i16(101, 41);
    put(cfg.b);
    ASSERT_TRUE(LoadStartupCounts(t).ok());
    EXPECT_EQ(t.EmpCount, 12);
    EXPECT_EQ(t.DeptCount, 3);
    EXPECT_EQ(t.SpareSetting, TaggedValue::FromFloat64(2.5));  // kept as read, kind and all
    EXPECT_EQ(t.LastEmpId, 41);

    // A negative count would size the tables: it reads as none.
    cfg.i16(1, -4).f32(2, -1.0f);
    // Records 99 and 101 still hold their earlier values; only the two counts were overwritten.
    put(cfg.b);
    ASSERT_TRUE(LoadStartupCounts(t).ok());
    EXPECT_EQ(t.EmpCount, 0);
    EXPECT_EQ(t.DeptCount, 0);
}

TEST_F(ConfigFileTest, RecordsThatDoNotDecodeAreErrorsNamingRecordAndFile) {
    struct Case {
        const char* what;
        CfgBytes file;
        int bad;
    };
    CfgBytes unknownKind;
    // The explicit length 4 is needed because the literal contains zero bytes; without it the
    // array would end after the first byte.
    unknownKind.i16(1, 2).raw(2, QByteArray("\x07\x00\x01\x00", 4));
    CfgBytes textPastRecord;  // length 125 does not fit behind the 4 bytes of tag and length
    // 7D 00 is 125 in little-endian order, and 4 + 125 = 129 is one byte more than the 128 of a
    // record.
    textPastRecord.i16(1, 2).raw(101, QByteArray("\x08\x00\x7D\x00", 4));
    CfgBytes cutInTag(1);  // one byte of record 2: zero-filled, so empty
    cutInTag.b.append('\x05');
    const Case cases[] = {{"unknown kind", unknownKind, 2}, {"text past record", textPastRecord, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.file.b);
        // Without this reset the 2 loaded by the previous case would satisfy the check of EmpCount
        // below.
        t.EmpCount = 0;
        const Status s = LoadStartupCounts(t);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().what.contains(QStringLiteral("record %1").arg(c.bad)))
            << s.error().what.toStdString();
        EXPECT_TRUE(s.error().what.contains(QDir::toNativeSeparators(t.CfgFile)));
        // In words: a kind code such as 7 (or 25960 from a text file) tells
        // the user nothing.
        EXPECT_TRUE(s.error().reason.startsWith(QStringLiteral("The record is damaged")))
            << s.error().reason.toStdString();
        // No digit may appear in the reason at all, so the record number belongs in what, which is
        // checked above.
        EXPECT_FALSE(s.error().reason.contains(QRegularExpression(QStringLiteral("[0-9]"))));
        // The damaged record costs no other: the count of record 1 is loaded.
        EXPECT_EQ(t.EmpCount, 2);
        // Reading a sound record by itself succeeds although another record in the same file is
        // damaged.
        auto one = ConfigFile(t.CfgFile).read(CfgRec::EmpCount);
        ASSERT_TRUE(one.ok());
        EXPECT_EQ(one->toInt16(), 2);
    }

    // A kind 5 whose data the end of the file cuts off reads zero-filled.
    put(cutInTag.b);
    // Only the byte 05 of record 2 exists. The second tag byte and the eight data bytes are taken
    // as zero, which gives kind 5, Float64, with the value 0.
    auto v = ConfigFile(t.CfgFile).read(2);
    ASSERT_TRUE(v.ok()) << v.error().message().toStdString();
    EXPECT_EQ(v->kind(), TaggedValue::Float64);
    EXPECT_EQ(v->toDouble(), 0);
}

TEST_F(ConfigFileTest, WritingARecordGrowsTheFileAndKeepsTheOthers) {
    CfgBytes cfg(101);
    for (int r = 1; r <= 101; ++r)
        std::memset(cfg.at(r), r, 128);  // every byte of every record distinct per record
    put(cfg.b);

    // Record 105 lies four past the end of the 101 existing ones, so the write has to create 102
    // to 104 as well.
    ASSERT_TRUE(ConfigFile(t.CfgFile).write(102 + 3, TaggedValue::FromFloat64(1250.25)).ok());
    const QByteArray after = onDisk();
    ASSERT_EQ(after.size(), 105 * kRec);
    EXPECT_EQ(after.left(101 * kRec), cfg.b);
    EXPECT_EQ(after.mid(101 * kRec, 3 * kRec), QByteArray(3 * kRec, '\0'));
    // The expected bytes are built as record 1 of a separate image, since a record's content does
    // not depend on its number.
    CfgBytes want;
    want.f64(1, 1250.25);
    EXPECT_EQ(after.mid(104 * kRec), want.record(1));

    // The values come back in the order the numbers were asked for: the first three are the gap,
    // the last is the record just written.
    auto back = ConfigFile(t.CfgFile).read(std::vector<int>{102, 103, 104, 105});
    ASSERT_TRUE(back.ok());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*back)[i].toDouble(), 0);
    EXPECT_EQ((*back)[3].toDouble(), 1250.25);

    // Rewriting a record in the middle clears its old tail and nothing else.
    ASSERT_TRUE(ConfigFile(t.CfgFile).write(50, TaggedValue::FromInt16(7)).ok());
    // Record 50 starts at 49 * kRec and was filled with the byte 50, so anything left of its old
    // tail would show up as nonzero.
    const QByteArray again = onDisk();
    CfgBytes rec50;
    rec50.i16(1, 7);
    EXPECT_EQ(again.mid(49 * kRec, 128), rec50.record(1));
    EXPECT_EQ(again.left(49 * kRec), after.left(49 * kRec));
    EXPECT_EQ(again.mid(50 * kRec), after.mid(50 * kRec));
}

TEST_F(ConfigFileTest, TextThatDoesNotFitIsRefusedAndNothingWritten) {
    CfgBytes cfg;
    cfg.text(3, "7.25").text(4, "10");
    put(cfg.b);

    // 124 bytes fill the record exactly.
    const QString fits(124, QLatin1Char('9'));
    ASSERT_TRUE(ConfigFile(t.CfgFile).write(5, TaggedValue::FromText(fits)).ok());
    auto back = ConfigFile(t.CfgFile).read(5);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->toText(), fits);

    // Taken after the write above, so record 5 already holds the 124 nines.
    const QByteArray before = onDisk();
    // The limit counts UTF-8 bytes, not characters: 62 times é is 124 bytes and the x makes 125,
    // although the text has only 63 characters.
    const QString tooLong[] = {QString(125, QLatin1Char('9')), QString(62, QChar(0x00E9)) + QLatin1Char('x')};
    for (const QString& text : tooLong) {
        // Texts 0 to 5 belong to records 3 to 8, so index 2 is record 5. The two texts before it
        // fit and differ from what is stored, so a save that wrote as it went would already have
        // changed records 3 and 4.
        t.EmpDefaults.texts = {
            QStringLiteral("8.00"), QStringLiteral("5"), text, QString(), QString(), QString()};
        const Status s = SaveEmployeeDefaults(t);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().reason.contains(QStringLiteral("record 5"))) << s.error().reason.toStdString();
        EXPECT_EQ(onDisk(), before);  // not even the texts that fit
    }
}

TEST_F(ConfigFileTest, EmployeeDefaultsRoundTripThroughTheirRecords) {
    t.EmpDefaults.texts = {QStringLiteral("7.25"), QStringLiteral("10"), QStringLiteral("40"),
                           QStringLiteral("4"),    QStringLiteral("8"),  QStringLiteral("5 days")};
    t.EmpDefaults.dept = 2;
    t.EmpDefaults.options = {kFalse, kTrue, kTrue, kFalse, kFalse};
    ASSERT_TRUE(SaveEmployeeDefaults(t).ok());

    // The save creates the file up to record 17. Records 1, 2 and 9 to 11 are not employee
    // defaults and stay zero.
    CfgBytes want(17);
    want.text(3, "7.25").text(4, "10").text(5, "40").text(6, "4").text(7, "8").text(8, "5 days");
    // The department is in record 12 and the five options in 13 to 17, with kTrue stored as -1 and
    // kFalse as 0.
    want.i16(12, 2).i16(13, 0).i16(14, -1).i16(15, -1).i16(16, 0).i16(17, 0);
    EXPECT_EQ(onDisk(), want.b);

    // A fresh Tables makes sure the values compared below came from the file.
    Tables back;
    back.CfgFile = t.CfgFile;
    ASSERT_TRUE(LoadEmployeeDefaults(back).ok());
    EXPECT_EQ(back.EmpDefaults.texts, t.EmpDefaults.texts);
    EXPECT_EQ(back.EmpDefaults.dept, 2);
    EXPECT_EQ(back.EmpDefaults.options, t.EmpDefaults.options);
}

TEST_F(ConfigFileTest, ShiftTimesComeFromRecords20To82) {
    CfgBytes cfg;
    for (int e = 0; e < 63; ++e)
        cfg.i16(20 + e, static_cast<std::int16_t>(e + 1));
    // If the range were off by one, a 99 would land in the first or last shift time.
    cfg.i16(19, 99).i16(83, 99);  // neighbours that are not shift times
    // Replaces the Int16 63 just written to record 82, which is why the loop below stops one entry
    // early.
    cfg.text(20 + 62, "17");      // any kind is accepted
    put(cfg.b);
    ASSERT_TRUE(LoadShiftTimes(t).ok());
    for (int e = 0; e < 62; ++e)
        EXPECT_EQ(t.ShiftTimes[e], e + 1);
    EXPECT_EQ(t.ShiftTimes[62], 17);
}

TEST_F(ConfigFileTest, BudgetsBelongToTheirDepartmentsRecords) {
    CfgBytes cfg;
    // Department d's budget is in record 102 + d, counting from 0. 1234.5 is exact as a float, so
    // it can be compared for equality after widening to double.
    cfg.i16(2, 4).f32(102, 1234.5f).f64(103, 99.99).i16(104, 300);  // department 3 never set
    put(cfg.b);
    ASSERT_TRUE(LoadStartupCounts(t).ok());
    ASSERT_TRUE(LoadBudgets(t).ok());
    EXPECT_EQ(t.DeptBudgets, (std::vector<double>{1234.5, 99.99, 300, 0}));

    // The new amount of the selected department goes to its record as a
    // double, and only there.
    t.SelectedDept = 2;
    // The record held the Int16 300 until now. 1250.37 has no exact float form, so saving it in a
    // narrower kind would change the bytes.
    t.DeptBudgets[2] = 1250.37;
    const QByteArray before = onDisk();
    ASSERT_TRUE(SaveBudget(t, 2).ok());
    QByteArray after = onDisk();
    CfgBytes want;
    want.f64(1, 1250.37);
    EXPECT_EQ(after.mid(103 * kRec, 128), want.record(1));
    // Putting the old 128 bytes back into the new image and comparing the whole shows that no byte
    // outside record 104 changed.
    after.replace(103 * kRec, 128, before.mid(103 * kRec, 128));
    EXPECT_EQ(after, before);

    // Department d's amount never lands in another department's record.
    t.SelectedDept = 0;
    t.DeptBudgets[3] = 42;
    // The index passed in decides the record, here 105, even though department 0 is selected.
    ASSERT_TRUE(SaveBudget(t, 3).ok());
    t.DeptBudgets.assign(4, -1);
    ASSERT_TRUE(LoadBudgets(t).ok());
    EXPECT_EQ(t.DeptBudgets, (std::vector<double>{1234.5, 99.99, 1250.37, 42}));

    // LoadBudget reads only the selected department: entry 1 is spoiled and must return from
    // record 103 while the others stay.
    t.SelectedDept = 1;
    t.DeptBudgets[1] = -1;
    ASSERT_TRUE(LoadBudget(t).ok());
    EXPECT_EQ(t.DeptBudgets, (std::vector<double>{1234.5, 99.99, 1250.37, 42}));

    // A department that does not exist is an error, not a write beyond the table.
    const QByteArray settled = onDisk();
    // With four departments the valid indexes are 0 to 3. LoadBudget takes its index from
    // SelectedDept, SaveBudget from its argument.
    t.SelectedDept = 4;
    EXPECT_FALSE(LoadBudget(t).ok());
    EXPECT_FALSE(SaveBudget(t, 4).ok());
    EXPECT_FALSE(SaveBudget(t, -1).ok());
    EXPECT_EQ(onDisk(), settled);
}

TEST_F(ConfigFileTest, FailedWriteLeavesTheFileAsItWas) {
    CfgBytes cfg;
    cfg.i16(1, 3).i16(2, 1).i16(101, 3);
    put(cfg.b);
    // The folder loses its write permission, not the file, so the write has to fail even though
    // the file's own mode still allows writing.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    {
        // Permission bits do not bind every user, root for one, so a trial file shows whether the
        // failure can be provoked at all.
        QFile probe(dir.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            // GTEST_SKIP returns from the test, so the folder must be writable again first or its
            // cleanup would be hindered.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "this user can write into read-only folders";
        }
    }
    const Status s = ConfigFile(t.CfgFile).write(1, TaggedValue::FromInt16(4));
    // Comes before the assertions, since a failing ASSERT would return and leave a folder that
    // cannot be cleaned up.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().what.contains(QDir::toNativeSeparators(t.CfgFile)));
    EXPECT_FALSE(s.error().reason.isEmpty());
    EXPECT_EQ(onDisk(), cfg.b);
}

TEST_F(ConfigFileTest, FileInAFolderThatIsGone) {
    // The subfolder is never created. Reading treats this like a missing file, while writing
    // reports an error.
    t.CfgFile = dir.filePath(QStringLiteral("gone/quorvant.cfg"));
    ASSERT_TRUE(LoadStartupCounts(t).ok());  // reads as all empty
    EXPECT_EQ(t.EmpCount, 0);
    const Status s = ConfigFile(t.CfgFile).write(1, TaggedValue::FromInt16(1));
    ASSERT_FALSE(s.ok());
    EXPECT_FALSE(s.error().reason.isEmpty());
    EXPECT_FALSE(QFile::exists(t.CfgFile));
}

}  // namespace
}  // namespace qv
