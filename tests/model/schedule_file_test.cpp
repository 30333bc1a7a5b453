#include "model/schedule_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace qv {
namespace {

constexpr qsizetype kRec = 12;

QByteArray Bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int v : b)
        out.append(static_cast<char>(v));
    return out;
}

// Stored forms written out by hand, so the fixtures do not lean on the
// encoder they check.
QByteArray Int16(int v) {
    return Bytes({2, 0, v & 0xFF, (v >> 8) & 0xFF});
}
QByteArray Raw(int v) {
    return Bytes({v & 0xFF, (v >> 8) & 0xFF});
}
QByteArray Hours(float h) {
    QByteArray out = Bytes({4, 0});
    std::uint32_t bits;
    std::memcpy(&bits, &h, 4);
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return out;
}
QByteArray Text(const char* s) {
    const QByteArray b(s);
    return Bytes({8, 0, static_cast<int>(b.size()), 0}) + b;
}

// A file of whole 12-byte records, built record by record.
struct Fixture {
    QByteArray bytes;
    void set(int r, const QByteArray& value) {
        if (bytes.size() < r * kRec)
            bytes.resize(r * kRec, '\0');
        char* p = bytes.data() + (r - 1) * kRec;
        std::memset(p, 0, kRec);
        std::memcpy(p, value.constData(), static_cast<size_t>(value.size()));
    }
};

QByteArray Record(const QByteArray& file, int r) {
    return file.mid((r - 1) * kRec, kRec);
}

// The availability value k (day k / 3: flag, From, To).
std::int16_t& Avail(std::array<DayAvailability, 7>& days, int k) {
    DayAvailability& d = days[static_cast<size_t>(k / 3)];
    return k % 3 == 0 ? d.flag : (k % 3 == 1 ? d.from : d.to);
}
std::int16_t Avail(const std::array<DayAvailability, 7>& days, int k) {
    auto copy = days;
    return Avail(copy, k);
}

// A week of n rows: every cell, availability and hours value distinct, so a
// value landing in the wrong record shows.
Tables Week(int n, int entries) {
    Tables t;
    t.EmpCount = entries;
    t.EmpTable.resize(static_cast<size_t>(entries));
    for (int j = 0; j < entries; ++j) {
        EmployeeRecord& e = t.EmpTable[static_cast<size_t>(j)];
        e.empId = static_cast<std::int16_t>(100 + j);
        for (int k = 0; k < 21; ++k) {
            Avail(e.weekAvail, k) = static_cast<std::int16_t>(1000 * (j + 1) + k);
            Avail(e.permAvail, k) = static_cast<std::int16_t>(-1000 * (j + 1) - k);
        }
    }
    t.SchedEmpCount = n;
    t.SchedEmp.resize(static_cast<size_t>(n));
    t.Sched.resize(static_cast<size_t>(n));
    t.EmpHours.resize(static_cast<size_t>(n));
    for (int e = 0; e < n; ++e) {
        // Rows in another order than the table, matched by id.
        t.SchedEmp[static_cast<size_t>(e)] = t.EmpTable[static_cast<size_t>((e + 1) % entries)];
        for (int d = 0; d < 7; ++d)
            t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)] = {
                kTrue, static_cast<std::int16_t>(10 * e + d), static_cast<std::int16_t>(20 + 10 * e + d),
                static_cast<std::int16_t>(d % 4)};
        t.EmpHours[static_cast<size_t>(e)] = 7.5f + static_cast<float>(e);
    }
    t.SchedDept = 3;
    t.WeekStart = QStringLiteral("07/14/96");
    return t;
}

QByteArray Build(const Tables& t) {
    auto built = BuildScheduleFile(t);
    EXPECT_TRUE(built.ok()) << built.error().message().toStdString();
    return built.ok() ? built.value() : QByteArray();
}

TEST(ScheduleFile, EmptyWeekRecordByRecord) {
    Tables t = Week(0, 1);  // block 0 is written from entry 0, which the table has
    Fixture f;
    f.set(1, Int16(1668));
    f.set(2, Int16(0));
    for (int k = 0; k < 21; ++k)
        f.set(3 + k, Raw(1000 + k));
    f.set(24, Hours(0));  // the id record of row 0, then its hours
    f.set(25, Int16(3));
    f.set(26, Text("07/14/96"));
    f.set(27, Int16(4871));
    f.set(28, Text("QVAV"));
    f.set(29, Int16(1));

    const QByteArray file = Build(t);
    ASSERT_EQ(file.size(), 30 * kRec);
    EXPECT_EQ(file.left(29 * kRec).toHex(' '), f.bytes.toHex(' '));
    EXPECT_EQ(Record(file, 30).left(2), Bytes({3, 0}));  // the closing check, a 32-bit value
}

TEST(ScheduleFile, OneEmployeeRecordByRecord) {
    Tables t = Week(1, 2);
    t.SchedEmp[0] = t.EmpTable[1];
    Fixture f;
    f.set(1, Int16(1668));
    f.set(2, Int16(1));
    for (int d = 0; d < 7; ++d) {
        f.set(3 + 4 * d, Int16(-1));
        f.set(4 + 4 * d, Int16(d));
        f.set(5 + 4 * d, Int16(20 + d));
        f.set(6 + 4 * d, Int16(d % 4));
    }
    for (int k = 0; k < 21; ++k)
        f.set(31 + k, Raw(1000 + k));  // block 0 from entry 0
    for (int k = 0; k < 21; ++k)
        f.set(54 + k, Raw(2000 + k));  // block 1 from entry 1, partly replaced below
    f.set(53, Raw(101));               // record 52 stays unwritten
    f.set(54, Hours(7.5f));            // id 0 of row n, then the hours of row 0
    f.set(55, Hours(0));
    f.set(56, Int16(3));
    f.set(57, Text("07/14/96"));
    f.set(58, Int16(4871));
    f.set(75, Text("QVAV"));  // nothing of block 0 was overlaid: no values follow
    f.set(76, Int16(1));

    const QByteArray file = Build(t);
    ASSERT_EQ(file.size(), 77 * kRec);
    EXPECT_EQ(file.left(76 * kRec).toHex(' '), f.bytes.toHex(' '));

    auto week = ParseScheduleFile(file);
    ASSERT_TRUE(week.ok()) << week.error().message().toStdString();
    EXPECT_EQ(week->ids, std::vector<std::int16_t>{101});
    EXPECT_EQ(week->hours, std::vector<float>{7.5f});
    EXPECT_EQ(week->dept, 3);
    EXPECT_EQ(week->weekStart, QStringLiteral("07/14/96"));
    EXPECT_EQ(week->cells[0], t.Sched[0]);
    EXPECT_EQ(week->availability[0], t.EmpTable[0].weekAvail);
    EXPECT_TRUE(week->lostAvailability.empty());
}

TEST(ScheduleFile, ThreeEmployeesKeepEveryWeekAvailability) {
    const Tables t = Week(3, 3);
    const QByteArray file = Build(t);
    // The layout ends at R + 23n + 20 = 87 + 89; then marker, version, the ten
    // overlaid values of block 1 and the check.
    ASSERT_EQ(file.size(), (176 + 13) * kRec);
    EXPECT_EQ(Record(file, 111), Raw(101) + QByteArray(10, '\0'));  // id record over block 1

    auto week = ParseScheduleFile(file);
    ASSERT_TRUE(week.ok()) << week.error().message().toStdString();
    ASSERT_EQ(week->rows, 3);
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(week->availability[j], t.EmpTable[j].weekAvail) << j;
        EXPECT_EQ(week->cells[j], t.Sched[j]) << j;
        EXPECT_EQ(week->ids[j], t.SchedEmp[j].empId) << j;
        EXPECT_EQ(week->hours[j], t.EmpHours[j]) << j;
    }
    EXPECT_TRUE(week->lostAvailability.empty());
}

TEST(ScheduleFile, WithoutItsKeptValuesTheOverlaidOnesComeFromThePermanentAvailability) {
    const Tables t = Week(3, 3);
    const QByteArray file = Build(t);
    const int last = 176;  // records 111 .. 120 lie over values 1 .. 10 of block 1

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray badValue = file;
    badValue[(last + 3 - 1) * kRec] ^= 1;
    QByteArray changedWeek = file;  // rewritten over by a program that keeps only the layout
    changedWeek[(3 - 1) * kRec + 2] ^= 1;
    QByteArray otherMarker = file;
    otherMarker[last * kRec + 4] = 'X';
    QByteArray cutShort = file.left((last + 5) * kRec);
    const Case cases[] = {
        {"no kept values", file.left(last * kRec)}, {"a kept value damaged", badValue},
        {"the week changed after", changedWeek},    {"another marker", otherMarker},
        {"kept values cut short", cutShort},
    };
    for (const Case& c : cases) {
        auto week = ParseScheduleFile(c.bytes);
        ASSERT_TRUE(week.ok()) << c.what;
        std::vector<std::int32_t> lost;
        for (int k = 1; k <= 10; ++k)
            lost.push_back(21 + k);
        EXPECT_EQ(week->lostAvailability, lost) << c.what;

        FillLostAvailability(week.value(), t.EmpTable);
        std::array<DayAvailability, 7> expected = t.EmpTable[1].weekAvail;
        for (int k = 1; k <= 10; ++k)
            Avail(expected, k) = Avail(t.EmpTable[1].permAvail, k);
        EXPECT_EQ(week->availability[0], t.EmpTable[0].weekAvail) << c.what;
        EXPECT_EQ(week->availability[1], expected) << c.what;
        EXPECT_EQ(week->availability[2], t.EmpTable[2].weekAvail) << c.what;
    }
}

TEST(ScheduleFile, ReadsOtherKindsByTheReadingRules) {
    Tables t = Week(1, 1);
    const QByteArray file = Build(t);
    // n = 1: hours at 54, department 56, date 57, check 58.
    struct Case {
        const char* what;
        int record;
        QByteArray value;
        void (*check)(const ScheduleFileData&);
    };
    const Case cases[] = {
        {"empty cell", 4, Bytes({0, 0}),
         [](const ScheduleFileData& w) { EXPECT_EQ(w.cells[0][0].start, 0); }},
        {"hours kind 2", 54, Int16(8), [](const ScheduleFileData& w) { EXPECT_EQ(w.hours[0], 8.0f); }},
        {"hours kind 0", 54, Bytes({0, 0}), [](const ScheduleFileData& w) { EXPECT_EQ(w.hours[0], 0.0f); }},
        {"leading check kind 3", 1, Bytes({3, 0, 0x84, 0x06, 0, 0}), [](const ScheduleFileData&) {}},
        {"trailing check kind 5", 58, Bytes({5, 0, 0, 0, 0, 0, 0, 0x07, 0xB3, 0x40}),
         [](const ScheduleFileData&) {}},
        {"count as text", 2, Text("1"), [](const ScheduleFileData& w) { EXPECT_EQ(w.rows, 1); }},
        {"empty date", 57, Bytes({0, 0}),
         [](const ScheduleFileData& w) { EXPECT_EQ(w.weekStart, QString()); }},
    };
    for (const Case& c : cases) {
        Fixture f{file};
        f.set(c.record, c.value);
        auto week = ParseScheduleFile(f.bytes);
        ASSERT_TRUE(week.ok()) << c.what << ": " << week.error().message().toStdString();
        c.check(week.value());
    }
    // A last record cut short still reads: what is missing reads as zeros.
    Tables empty = Week(0, 0);
    auto shortEnd = ParseScheduleFile(Build(empty).left(26 * kRec + 4));
    EXPECT_TRUE(shortEnd.ok());
}

TEST(ScheduleFile, RejectsEveryMalformedFile) {
    const QByteArray empty = Build(Week(0, 0));
    const QByteArray one = Build(Week(1, 1));
    auto with = [](QByteArray bytes, int r, const QByteArray& value) {
        Fixture f{std::move(bytes)};
        f.set(r, value);
        return f.bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"no bytes", QByteArray()},
        {"one record", empty.left(kRec)},
        {"ends before the trailing check", empty.left(26 * kRec)},
        {"trailing check only half there", empty.left(26 * kRec + 2)},
        {"leading check wrong", with(empty, 1, Int16(1667))},
        {"trailing check wrong", with(empty, 27, Int16(4870))},
        {"trailing check after another count", with(one, 2, Int16(0))},
        {"negative count", with(empty, 2, Int16(-1))},
        {"count the file cannot hold", with(empty, 2, Int16(2))},
        {"count of 32767 in a small file", with(one, 2, Int16(32767))},
        {"count beyond 16 bits", with(empty, 2, Bytes({3, 0, 0, 0, 1, 0}))},
        {"unknown kind in a cell", with(one, 5, Bytes({7, 0, 1, 0}))},
        {"unknown kind in the hours", with(one, 54, Bytes({9, 0}))},
        {"date text past its record",
         with(one, 57, Bytes({8, 0, 9, 0, '0', '7', '/', '1', '4', '/', '9', '6'}))},
        {"count text past its record", with(one, 2, Bytes({8, 0, 20, 0, '1'}))},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ParseScheduleFile(c.bytes).ok()) << c.what;
}

// A copy cut short used to open with the lost records read as zeros: days
// without availability. Whatever the cut, a file that ends before the last
// record of its layout is refused; cuts in the kept values after it only
// lose what the permanent availability gives back.
TEST(ScheduleFile, AFileCutAtAnyRecordBeforeItsLastIsRefused) {
    for (const int n : {0, 1, 2}) {
        const Tables t = Week(n, std::max(n, 1));
        const QByteArray file = Build(t);
        const int last = n >= 1 ? 3 + 28 * n + 23 * n + 20 : 27;
        for (int r = 0; r * kRec <= file.size(); ++r) {
            auto week = ParseScheduleFile(file.left(r * kRec));
            EXPECT_EQ(week.ok(), r >= last) << "n " << n << ", cut after record " << r;
        }
        // The last record holds one raw value; two bytes of it are enough.
        if (n >= 1) {
            EXPECT_TRUE(ParseScheduleFile(file.left((last - 1) * kRec + 2)).ok()) << n;
            EXPECT_FALSE(ParseScheduleFile(file.left((last - 1) * kRec + 1)).ok()) << n;
        }
    }
}

TEST(ScheduleFile, RefusesAStartingDateThatDoesNotFit) {
    Tables t = Week(1, 1);
    t.WeekStart = QStringLiteral("07/14/1996");
    auto built = BuildScheduleFile(t);
    ASSERT_FALSE(built.ok());
    EXPECT_TRUE(built.error().what.contains(QStringLiteral("07/14/1996")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.sch"));
    EXPECT_FALSE(WriteScheduleFile(t, path).ok());
    EXPECT_FALSE(QFile::exists(path));
    t.WeekStart = QStringLiteral("12/31/99");
    EXPECT_TRUE(BuildScheduleFile(t).ok());
}

TEST(ScheduleFile, WritesAndReadsThroughTheDisk) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.sch"));
    const Tables t = Week(3, 4);
    ASSERT_TRUE(WriteScheduleFile(t, path).ok());
    auto week = ReadScheduleFile(path);
    ASSERT_TRUE(week.ok()) << week.error().message().toStdString();
    EXPECT_EQ(week->availability[1], t.EmpTable[1].weekAvail);

    // Whatever follows the week is not read, however long the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray(1 << 20, 'x'));
    file.close();
    EXPECT_TRUE(ReadScheduleFile(path).ok());

    EXPECT_FALSE(ReadScheduleFile(dir.filePath(QStringLiteral("missing.sch"))).ok());
}

}  // namespace
}  // namespace qv
