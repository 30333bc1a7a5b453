/*
 * Checks reading, writing and removing employee records in a file of 512-byte slots, where the
 * first 308 bytes are the encoded record. Indexes start at 0, and the caller passes the number of
 * valid records, since the file's length does not settle it. The tests place pattern or encoded
 * bytes on disk, call an operation and compare the whole file, so a change to a neighbouring
 * record shows. The failure tests expect the original bytes to survive and the message to name the
 * employee file.
 */
#include "model/employee_file.h"

#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qv {
namespace {

// Only the last name and the id vary. The fixed name, wage and one day of availability put nonzero
// data in several parts of the record, so a misplaced field is noticed.
EmployeeRecord Employee(const char16_t* last, std::int16_t id) {
    EmployeeRecord r;
    r.lastName.set(last);
    r.firstName.set(u"Pat");
    r.wage = 6.5f;
    r.empId = id;
    r.weekAvail[3] = {kTrue, 18, 34};
    return r;
}

// An employee file built by hand: record i + 1 is 512 bytes, all of them
// 'A' + i, so every byte shows which record it came from.
QByteArray PatternFile(int records) {
    QByteArray b;
    for (int i = 0; i < records; ++i)
        b.append(QByteArray(512, static_cast<char>('A' + i)));
    return b;
}

// One slot as write() leaves it: 308 encoded bytes and 204 zeros make 512.
QByteArray Stored(const EmployeeRecord& r) {
    return r.encode() + QByteArray(204, '\0');
}

class EmployeeFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void put(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray onDisk() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Leaves the folder read-only; false when this user writes there anyway.
    bool makeFolderReadOnly() {
        // Read and execute remain, so files in the folder can still be found and opened; only
        // creating, renaming and deleting entries is barred.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(dir.filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        // The caller skips the test as soon as it gets false, so the permissions have to be back
        // by then.
        restoreFolder();
        return false;
    }
    // Call this before any assertion that could return early, because the temporary folder can
    // only be emptied while it is writable.
    void restoreFolder() {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The order of these three members matters: path is built from dir and file from path, and
    // members are initialized in the order of declaration.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("quorvant.dat"));
    EmployeeFile file{path};
};

TEST_F(EmployeeFileTest, RecordsReadBackByteForByte) {
    const EmployeeRecord smith = Employee(u"Smith", 1);
    const EmployeeRecord jones = Employee(u"Jones", 2);
    ASSERT_TRUE(file.write(0, smith).ok());
    ASSERT_TRUE(file.write(1, jones).ok());
    EXPECT_EQ(onDisk(), Stored(smith) + Stored(jones));
    // The last name fills 20 bytes, here five letters and fifteen blanks.
    EXPECT_EQ(onDisk().mid(0, 20), QByteArray("Smith               "));

    auto all = file.readAll(2);
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0].encode(), smith.encode());
    EXPECT_EQ((*all)[1], jones);
    EXPECT_EQ((*all)[0].lastName.text(), QStringLiteral("Smith"));
    auto one = file.read(1);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(*one, jones);
}

TEST_F(EmployeeFileTest, ReadsOnlyTheValidRecords) {
    QByteArray five = PatternFile(5);
    put(five);
    auto two = file.readAll(2);
    ASSERT_TRUE(two.ok());
    ASSERT_EQ(two->size(), 2u);
    // Only the first 308 bytes of each 512-byte slot are compared, as the rest is not part of the
    // decoded record.
    EXPECT_EQ((*two)[0].encode(), five.mid(0, 308));
    EXPECT_EQ((*two)[1].encode(), five.mid(512, 308));
    auto none = file.readAll(0);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
}

TEST_F(EmployeeFileTest, ValidRecordsPastTheEndReadAsZeros) {
    // One whole record, then 100 bytes of the second.
    put(PatternFile(2).left(512 + 100));
    // A record cut off by the end of the file is kept as far as it goes: 100 bytes of B, then 208
    // zeros to make up 308.
    auto all = file.readAll(4);
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all->size(), 4u);
    EXPECT_EQ((*all)[0].encode(), QByteArray(308, 'A'));
    EXPECT_EQ((*all)[1].encode(), QByteArray(100, 'B') + QByteArray(208, '\0'));
    EXPECT_EQ((*all)[2], EmployeeRecord{});
    EXPECT_EQ((*all)[3], EmployeeRecord{});
    EXPECT_EQ((*all)[3].lastName.text(), QString());

    // A missing file holds no records, even for the largest count.
    QFile::remove(path);
    auto most = file.readAll(32767);
    ASSERT_TRUE(most.ok());
    ASSERT_EQ(most->size(), 32767u);
    EXPECT_EQ(most->back(), EmployeeRecord{});
}

TEST_F(EmployeeFileTest, CountsOutsideTheSixteenBitRangeAreErrors) {
    put(PatternFile(1));
    // 32768 is the first value a signed 16-bit count cannot hold. 1 << 30 still fits an int but
    // would stand for 2^39 bytes of records.
    for (int count : {-1, 32768, 1 << 30}) {
        auto r = file.readAll(count);
        ASSERT_FALSE(r.ok()) << count;
        EXPECT_TRUE(r.error().what.contains(QDir::toNativeSeparators(path)));
    }
    EXPECT_FALSE(file.read(-1).ok());
    EXPECT_FALSE(file.write(-1, EmployeeRecord{}).ok());
    // Index 32767 would be record number 32768, more than a count can express, so 32766 is the
    // last index in range.
    EXPECT_FALSE(file.write(32767, EmployeeRecord{}).ok());
    EXPECT_EQ(onDisk(), PatternFile(1));
}

TEST_F(EmployeeFileTest, WritingRecordsChangesNoOther) {
    put(PatternFile(4));
    // Both records go out in one call and replace bytes 512 to 1535, the second and third slot.
    const EmployeeRecord w[] = {Employee(u"Two", 2), Employee(u"Three", 3)};
    ASSERT_TRUE(file.write(1, w).ok());
    const QByteArray want = PatternFile(4).replace(512, 1024, Stored(w[0]) + Stored(w[1]));
    EXPECT_EQ(onDisk(), want);

    // Past the end: the file grows, the records in between are zeros.
    ASSERT_TRUE(file.write(6, Employee(u"Seven", 7)).ok());
    // Index 6 makes a file of seven records; indexes 4 and 5 are the 1024 zero bytes in between.
    EXPECT_EQ(onDisk(), want + QByteArray(1024, '\0') + Stored(Employee(u"Seven", 7)));

    // From the first record: over the whole file, or only part of it.
    const EmployeeRecord run[] = {Employee(u"One", 1), Employee(u"Two", 2), Employee(u"Three", 3)};
    const QByteArray runBytes = Stored(run[0]) + Stored(run[1]) + Stored(run[2]);
    // Leaves 924 bytes, which the three records of 1536 bytes both cover and extend.
    put(PatternFile(2).chopped(100));
    ASSERT_TRUE(file.write(0, run).ok());
    EXPECT_EQ(onDisk(), runBytes);
    put(PatternFile(4));
    ASSERT_TRUE(file.write(0, run).ok());
    // The fourth record, starting at byte 1536, keeps its pattern.
    EXPECT_EQ(onDisk(), runBytes + PatternFile(4).mid(3 * 512));
}

TEST_F(EmployeeFileTest, RemovingMovesTheLaterRecordsForward) {
    struct Case {
        int index;
        const char* left;  // the records that remain, by letter
    };
    // Three valid records in a file of five: the two beyond the count go too.
    const Case cases[] = {{0, "BC"}, {1, "AC"}, {2, "AB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        put(PatternFile(5));
        // The count is the number of valid records before the removal, so two remain in every
        // case.
        ASSERT_TRUE(file.remove(c.index, 3).ok());
        QByteArray want;
        for (const char* p = c.left; *p; ++p)
            want.append(QByteArray(512, *p));
        EXPECT_EQ(onDisk(), want);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("$$$$.$$$"))));
    }

    // Valid records the file never held come back as zero records.
    put(PatternFile(1));
    // Two of the three counted records remain, and the file never held either, hence two slots of
    // zeros.
    ASSERT_TRUE(file.remove(0, 3).ok());
    EXPECT_EQ(onDisk(), QByteArray(1024, '\0'));
}

TEST_F(EmployeeFileTest, RemovingTheLastEmployeeDeletesTheFile) {
    put(PatternFile(3));  // records beyond the count do not keep it alive
    // Removing the only counted record deletes the file instead of leaving it empty, and doing it
    // again on a missing file also succeeds.
    ASSERT_TRUE(file.remove(0, 1).ok());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(file.remove(0, 1).ok());  // already gone
}

TEST_F(EmployeeFileTest, StaleTemporaryFileIsReplaced) {
    const QString temp = dir.filePath(QStringLiteral("$$$$.$$$"));
    {
        QFile stale(temp);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // Longer than the 1024 bytes of the result, so old content would show if it were written
        // over without being cut.
        stale.write(QByteArray(5000, 'x'));
    }
    // An ordinary user cannot open the leftover for writing now, so remove() has to get rid of it,
    // not reuse it.
    QFile::setPermissions(temp, QFile::ReadOwner);
    put(PatternFile(3));
    ASSERT_TRUE(file.remove(1, 3).ok());
    EXPECT_EQ(onDisk(), PatternFile(1) + QByteArray(512, 'C'));
    EXPECT_FALSE(QFile::exists(temp));
}

TEST_F(EmployeeFileTest, BadRemovalsLeaveTheFileAsItWas) {
    put(PatternFile(3));
    // In turn: an index just past the end, a negative index, no records to remove from, and a
    // count beyond 16 bits. The list type is spelled out because nested braces alone give the loop
    // no type to deduce.
    for (const auto& [index, count] :
         std::initializer_list<std::pair<int, int>>{{3, 3}, {-1, 3}, {0, 0}, {0, 32768}}) {
        const Status s = file.remove(index, count);
        EXPECT_FALSE(s.ok()) << index << "/" << count;
    }
    // A temporary name that cannot be written (a folder stands there): the
    // message names the file the user knows.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("$$$$.$$$")));
    const Status s = file.remove(0, 3);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().what, QStringLiteral("Cannot write ") + QDir::toNativeSeparators(path));
    EXPECT_FALSE(s.error().reason.isEmpty());
    EXPECT_EQ(onDisk(), PatternFile(3));
}

TEST_F(EmployeeFileTest, FailedWritesInAReadOnlyFolderLeaveTheFileAsItWas) {
    put(PatternFile(3));
    if (!makeFolderReadOnly())
        GTEST_SKIP() << "this user can write into read-only folders";
    // All three calls run while the folder is read-only and are judged only after it is restored.
    // The last one has a count of 1 and so takes the path that deletes the file.
    const Status write = file.write(1, Employee(u"New", 9));
    const Status remove = file.remove(1, 3);
    const Status removeLast = file.remove(0, 1);
    restoreFolder();
    for (const Status* s : {&write, &remove, &removeLast}) {
        ASSERT_FALSE(s->ok());
        EXPECT_FALSE(s->error().reason.isEmpty());
    }
    EXPECT_EQ(onDisk(), PatternFile(3));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("$$$$.$$$"))));
}

TEST_F(EmployeeFileTest, AFullDiskLeavesTheFileAsItWas) {
    put(PatternFile(3));
    Status write, remove;
    {
        // Even a single 512-byte slot exceeds this limit. The results are kept in variables so
        // that the checks run after the limit's scope has ended.
        test::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        write = file.write(1, Employee(u"New", 9));
        remove = file.remove(1, 3);
    }
    // The message names the employee file, never the temporary one.
    for (const Status* s : {&write, &remove}) {
        ASSERT_FALSE(s->ok());
        EXPECT_EQ(s->error().what, QStringLiteral("Cannot write ") + QDir::toNativeSeparators(path));
        EXPECT_FALSE(s->error().reason.isEmpty());
    }
    EXPECT_EQ(onDisk(), PatternFile(3));
    // The listing shows leftovers under any name, not just the fixed temporary one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

TEST_F(EmployeeFileTest, ReadOnlyFileIsNotReplaced) {
    put(PatternFile(3));
    // The folder stays writable, so on POSIX systems a new file could still be renamed over this
    // one; the read-only mode has to be respected on purpose.
    QFile::setPermissions(path, QFile::ReadOwner);
    {
        // ReadWrite does not truncate, so the trial leaves the content intact even where it
        // succeeds.
        QFile probe(path);
        if (probe.open(QIODevice::ReadWrite))
            GTEST_SKIP() << "this user can write read-only files";
    }
    EXPECT_FALSE(file.write(0, Employee(u"New", 9)).ok());
    EXPECT_FALSE(file.remove(0, 3).ok());
    EXPECT_EQ(onDisk(), PatternFile(3));
}

}  // namespace
}  // namespace qv
