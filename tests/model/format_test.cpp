/*
 * Checks how half-hour slots, shifts and employee names become text. ShiftText is handed the table
 * that SlotTexts returns, and GridName is expected to give the DisplayName text with a star in
 * front when the departments differ. Named builds most of the records for the name tests. The
 * tests share no state, so they can run in any order.
 */
#include "model/format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

TEST(SlotText, HalfHoursFromMidnightToMidnight) {
    const struct {
        int slot;
        const char* text;
    } cases[] = {
        {0, "12:00a"},  {1, "12:30a"},  {2, "1:00a"},  {19, "9:30a"}, {23, "11:30a"},
        {24, "12:00p"}, {25, "12:30p"}, {26, "1:00p"}, {35, "5:30p"}, {47, "11:30p"},
        {48, "12:00a"}, {-1, ""},       {49, ""},
    };
    // The table needs an entry for each slot from 0 to 48. Slot 48 is the midnight that ends the
    // day, so it reads like slot 0.
    const auto labels = SlotTexts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(SlotText(c.slot), QLatin1String(c.text));
        // Slots -1 and 49 are asked of SlotText alone: as a size_t, -1 would become a huge index.
        if (c.slot >= 0 && c.slot <= 48)
            EXPECT_EQ(labels[static_cast<size_t>(c.slot)], QLatin1String(c.text));
    }
}

TEST(ShiftTimeValueText, ZeroIsNoneOthersAreSlotPlusOne) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "(none)"}, {1, "12:00a"}, {19, "9:00a"}, {49, "12:00a"}};
    // Stored values are shifted by one so that 0 can mean no time: 19 is slot 18, and 18 half
    // hours make 9:00a.
    for (const auto& c : cases)
        EXPECT_EQ(ShiftTimeValueText(c.value), QLatin1String(c.text)) << c.value;
}

TEST(ShiftText, JoinsTheTwoSlotTexts) {
    const auto labels = SlotTexts();
    EXPECT_EQ(ShiftText(labels, 18, 35), QStringLiteral("9:00a-5:30p"));
    EXPECT_EQ(ShiftText(labels, 0, 48), QStringLiteral("12:00a-12:00a"));
    // A slot out of range (a damaged file) leaves its part empty rather than
    // reading past the table.
    EXPECT_EQ(ShiftText(labels, 18, 49), QStringLiteral("9:00a-"));
    EXPECT_EQ(ShiftText(labels, -1, 35), QStringLiteral("-5:30p"));
}

// The texts are taken as Latin-1, and dept is narrowed to 16 bits, so it must lie within that
// range.
EmployeeRecord Named(const char* last, const char* first, const char* initial, int dept = 0) {
    EmployeeRecord e;
    e.lastName.set(QString::fromLatin1(last));
    e.firstName.set(QString::fromLatin1(first));
    e.middleInitial.set(QString::fromLatin1(initial));
    e.dept = static_cast<std::int16_t>(dept);
    return e;
}

TEST(DisplayName, DropsTrailingBlanksOfEachField) {
    EXPECT_EQ(DisplayName(Named("Smith", "Anne", "B")), QStringLiteral("Smith, Anne B"));
    // The separators stay even when the parts are empty: one blank follows the comma and one
    // precedes the initial, hence two at the end.
    EXPECT_EQ(DisplayName(Named("Smith", "", "")), QStringLiteral("Smith,  "));
    // A fresh record holds zero bytes, not blanks.
    EmployeeRecord fresh;
    fresh.lastName.set(u"Smith");
    EXPECT_EQ(DisplayName(fresh), QStringLiteral("Smith,  "));
}

// Plain ASCII names take a shorter way than the others; both read the same.
TEST(DisplayName, ReadsTextsBeyondAsciiAsTheFieldsDo) {
    EmployeeRecord utf8;
    utf8.lastName.set(u"M\u00fcller");
    utf8.firstName.set(u"Zo\u00eb");
    utf8.middleInitial.set(u"A");
    // A record of the older system: Windows-1252, "Ren\xe9".
    EmployeeRecord old = utf8;
    // The blanks wipe out the earlier name first; the copy then takes the four letters without
    // their terminating zero.
    old.firstName.bytes.fill(' ');
    std::memcpy(old.firstName.bytes.data(), "Ren\xe9", 4);
    for (const EmployeeRecord& e : {utf8, old}) {
        const QString name = e.lastName.text() + QStringLiteral(", ") + e.firstName.text() +
                             QLatin1Char(' ') + e.middleInitial.text();
        EXPECT_EQ(DisplayName(e), name);
        // The star is due because these records were never given department 1.
        EXPECT_EQ(GridName(e, 1), QLatin1Char('*') + name);
    }
    EXPECT_EQ(DisplayName(old), QString::fromUtf8("M\u00fcller, Ren\u00e9 A"));
}

TEST(GridName, MarksEmployeesOfAnotherDepartment) {
    const struct {
        int empDept;
        int schedDept;
        const char* text;
    } cases[] = {
        {2, 2, "Smith, Ann B"},
        {1, 2, "*Smith, Ann B"},
        {0, 7, "*Smith, Ann B"},  // the week's department is no longer in the list
        {0, -1, "*Smith, Ann B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridName(Named("Smith", "Ann", "B", c.empDept), c.schedDept), QLatin1String(c.text))
            << c.empDept << " " << c.schedDept;
}

}  // namespace
}  // namespace qv
