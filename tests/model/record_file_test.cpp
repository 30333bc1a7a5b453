/*
 * Checks a file of fixed-size records, numbered from 1, through reading, counting, writing,
 * replacing and removing. Each test has its own temporary folder, in which no file exists until
 * put creates one. The RecordFile calls work on that same path, and onDisk reads the bytes back
 * with plain QFile, so a fault in RecordFile cannot hide itself.
 */
#include "model/record_file.h"

#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace qv {
namespace {

// Records of 4 bytes keep the fixtures readable: record r is "rrrr".
class RecordFileTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void put(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray onDisk() const {
        QFile f(path);
        // A file that cannot be opened gives the same empty result as an empty one, so removal is
        // checked with QFile::exists instead.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The order of these fields matters: path is built from dir, and file from path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("f.rec"));
    RecordFile file{path, 4};
};

TEST_F(RecordFileTest, ReadsZeroFilledPastTheEnd) {
    put("1111222233");  // the third record is cut short
    struct Case {
        qint64 first, count;
        QByteArray full, present;
    };
    // Record 2 starts at byte 4, where six bytes are left: read fills them up to 8 with zeros,
    // readPresent stops at 6. The lengths are spelled out because a zero would otherwise end the
    // literal.
    const Case cases[] = {
        {1, 1, "1111", "1111"},
        {2, 2, QByteArray("222233\0\0", 8), "222233"},
        {3, 2, QByteArray("33\0\0\0\0\0\0", 8), "33"},
        {4, 3, QByteArray(12, '\0'), ""},
        {1, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.count);
        auto full = file.read(c.first, c.count);
        ASSERT_TRUE(full.ok());
        EXPECT_EQ(*full, c.full);
        auto present = file.readPresent(c.first, c.count);
        ASSERT_TRUE(present.ok());
        EXPECT_EQ(*present, c.present);
    }
    auto count = file.recordCount();
    ASSERT_TRUE(count.ok());
    // Ten bytes hold two whole records; the cut-off third is not counted.
    EXPECT_EQ(*count, 2);
}

TEST_F(RecordFileTest, CountsFarBeyondTheFileAllocateNothing) {
    put("11112222");
    for (const qint64 first :
         {qint64{1}, qint64{3}, std::numeric_limits<qint64>::max() / 2, std::numeric_limits<qint64>::max()}) {
        // With 4-byte records, the byte offset of the two largest starts no longer fits in 64
        // bits, so the range has to be limited to the file before multiplying or allocating.
        auto block = file.readPresent(first, std::numeric_limits<qint64>::max() / 8);
        ASSERT_TRUE(block.ok());
        EXPECT_LE(block->size(), 8);
    }
    // Record 0 and a negative count are errors, unlike a count of 0, which reads nothing.
    EXPECT_FALSE(file.read(0).ok());
    EXPECT_FALSE(file.readPresent(1, -1).ok());
}

TEST_F(RecordFileTest, MissingFileHoldsNoRecords) {
    auto block = file.read(2, 2);
    ASSERT_TRUE(block.ok());
    EXPECT_EQ(*block, QByteArray(8, '\0'));
    auto count = file.recordCount();
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 0);
    // Removing a file that is not there counts as success.
    EXPECT_TRUE(file.remove().ok());
}

TEST_F(RecordFileTest, WritesOnlyTheRecordsGiven) {
    put("11112222333");  // a cut-off tail is kept unless written over
    // "ab" is filled up to a whole record with zeros, and writing record 6 fills the gap before
    // it, giving 6 * 4 = 24 bytes.
    const RecordPatch patches[] = {{2, "ab"}, {6, "wxyz"}};
    ASSERT_TRUE(file.write(patches).ok());
    EXPECT_EQ(onDisk(), QByteArray("1111ab\0\0"
                                   "333\0"
                                   "\0\0\0\0"
                                   "\0\0\0\0"
                                   "wxyz",
                                   24));

    const QByteArray before = onDisk();
    // The first patch would fit by itself, but a batch is all or nothing: record 1 must stay
    // unchanged too.
    const RecordPatch bad[] = {{1, "zzzz"}, {3, "12345"}};  // the second does not fit
    EXPECT_FALSE(file.write(bad).ok());
    EXPECT_FALSE(file.write(0, "a").ok());
    EXPECT_EQ(onDisk(), before);
}

TEST_F(RecordFileTest, ReplaceAndRemove) {
    put("11112222");
    // The new content is shorter than the old, so nothing of the old may remain behind it.
    ASSERT_TRUE(file.replace("abcd").ok());
    EXPECT_EQ(onDisk(), "abcd");
    ASSERT_TRUE(file.remove().ok());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RecordFileTest, AFullDiskLeavesTheFileAsItWas) {
    const QByteArray before(400, '7');
    put(before);
    Status written;
    {
        // The file is laid down before the limit exists, and the limit goes out of scope before
        // the checks. Record 200 ends at byte 800, so the write would have to double the file.
        test::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        written = file.write(200, "abcd");
    }
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(written.error().what.contains(QStringLiteral("f.rec")));
    EXPECT_FALSE(written.error().reason.isEmpty());
    EXPECT_EQ(onDisk(), before);
}

}  // namespace
}  // namespace qv
