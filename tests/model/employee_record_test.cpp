/*
 * Pins down the 308-byte layout of an employee record and the rules for its fixed-width texts.
 * Expected images are assembled from literal offsets and compared with encode() and Decode(), so a
 * mistake in the record's own layout cannot cancel itself out. The FixedText tests cover storing
 * with set(), which cuts and pads, and reading with text() and raw(), including bytes that set()
 * would not produce.
 */
#include "model/employee_record.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cstring>

namespace qv {
namespace {

// Builds the 308 bytes by hand from the field table, independently of the
// record's own encoder.
struct Bytes {
    // Starts as zeros, so a field the test forgets to fill shows up as a mismatch if the record
    // holds anything there.
    QByteArray b = QByteArray(EmployeeRecord::kSize, '\0');
    // Pads with blanks up to width and drops whatever is longer. Returning the object lets the
    // expected fields be written as one chain.
    Bytes& text(int offset, int width, const QByteArray& s) {
        for (int i = 0; i < width; ++i)
            b[offset + i] = i < s.size() ? s[i] : ' ';
        return *this;
    }
    Bytes& i16(int offset, std::int16_t v) {
        qToLittleEndian<std::int16_t>(v, b.data() + offset);
        return *this;
    }
    Bytes& f32(int offset, float v) {
        std::uint32_t bits;
        // Copies the bit pattern, since reading a float through an integer pointer is undefined
        // behaviour. 7.25f is 0x40E80000 and is stored as 00 00 E8 40.
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<std::uint32_t>(bits, b.data() + offset);
        return *this;
    }
};

TEST(EmployeeRecord, EveryFieldAtItsOffset) {
    EmployeeRecord r;
    r.lastName.set(u"Smith");
    r.firstName.set(u"Ann");
    r.middleInitial.set(u"Q");
    r.address.set(u"12 Elm St");
    r.socialSecurity.set(u"123-45-6789");
    r.city.set(u"Springfield");
    r.state.set(u"IL");
    r.zip.set(u"62704");
    r.phone.set(u"(217) 555-0100");
    r.idNumber.set(u"E-17");
    r.birthDate.set(u"01/02/70");
    r.hireDate.set(u"03/04/95");
    r.wage = 7.25f;
    r.fullTime = kTrue;
    r.partTime = kFalse;
    r.hourly = kTrue;
    r.salaried = 2;  // odd flag values are kept as stored
    r.commission = 3;
    r.reserved182 = 0x1234;
    r.dept = 4;
    // Ten different values from 100 to 109, so that swapped or shifted slots are noticed.
    for (int i = 0; i < 10; ++i)
        r.reserved186[i] = static_cast<std::int16_t>(100 + i);
    r.autoSched = kTrue;
    r.reserved208 = -2;
    r.minWeekHours = 10;
    r.maxWeekHours = 40;
    r.minDayHours = 4;
    r.maxDayHours = 8;
    r.maxDays = 5;
    r.empId = 321;
    r.reserved222 = -3;
    // The times depend on the day and the two tables differ, so an exchange of days, of start and
    // end, or of the tables changes the bytes.
    for (int d = 0; d < 7; ++d) {
        r.permAvail[d] = {kTrue, static_cast<std::int16_t>(18 + d), static_cast<std::int16_t>(34 + d)};
        r.weekAvail[d] = {kFalse, static_cast<std::int16_t>(d), static_cast<std::int16_t>(48 - d)};
    }

    Bytes want;
    want.text(0, 20, "Smith")
        .text(20, 15, "Ann")
        .text(35, 2, "Q")
        .text(37, 40, "12 Elm St")
        .text(77, 11, "123-45-6789")
        .text(88, 22, "Springfield")
        .text(110, 2, "IL")
        .text(112, 10, "62704")
        .text(122, 14, "(217) 555-0100")
        .text(136, 16, "E-17")
        .text(152, 8, "01/02/70")
        .text(160, 8, "03/04/95")
        .f32(168, 7.25f)
        .i16(172, -1)
        .i16(174, 0)
        .i16(176, -1)
        .i16(178, 2)
        .i16(180, 3)
        .i16(182, 0x1234)
        .i16(184, 4);
    // Two bytes each from 186, so the last is at 204 and the next field follows at 206.
    for (int i = 0; i < 10; ++i)
        want.i16(186 + 2 * i, static_cast<std::int16_t>(100 + i));
    want.i16(206, -1)
        .i16(208, -2)
        .i16(210, 10)
        .i16(212, 40)
        .i16(214, 4)
        .i16(216, 8)
        .i16(218, 5)
        .i16(220, 321)
        .i16(222, -3);
    // A day takes three 16-bit values, 6 bytes. Seven days from 224 end at 266, where the second
    // table begins, and that one ends at 308, the size of the record.
    for (int d = 0; d < 7; ++d) {
        want.i16(224 + 6 * d, -1)
            .i16(226 + 6 * d, static_cast<std::int16_t>(18 + d))
            .i16(228 + 6 * d, static_cast<std::int16_t>(34 + d));
        want.i16(266 + 6 * d, 0)
            .i16(268 + 6 * d, static_cast<std::int16_t>(d))
            .i16(270 + 6 * d, static_cast<std::int16_t>(48 - d));
    }

    const QByteArray got = r.encode();
    ASSERT_EQ(got.size(), 308);
    // ASSERT stops at the first difference, so the message gives the offset where the layout goes
    // wrong.
    for (int i = 0; i < 308; ++i)
        ASSERT_EQ(got[i], want.b[i]) << "byte " << i;
    // Checks the opposite direction against the handmade image, not against the encoder's output.
    EXPECT_EQ(EmployeeRecord::Decode(want.b.constData()), r);
}

TEST(EmployeeRecord, AnyBytesSurviveDecodeAndEncode) {
    // Reserved fields, odd flags and texts of an older file all come back.
    QByteArray bytes(EmployeeRecord::kSize, '\0');
    // 37 is odd, so the first 256 positions run through every byte value once, starting with 11,
    // 48 and 85. The 308 bytes therefore include zeros, blanks and sequences that are not valid
    // UTF-8.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    EXPECT_EQ(EmployeeRecord::Decode(bytes.constData()).encode(), bytes);
}

TEST(FixedText, StoresAndShows) {
    struct Case {
        const char16_t* typed;
        QByteArray stored;  // all 20 bytes of a last name
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"Smith", "Smith" + QByteArray(15, ' '), u"Smith"},
        {u"Bartholomew-Higginsworthy", "Bartholomew-Higginsw", u"Bartholomew-Higginsw"},  // 25 characters
        {u"Name ending in blanks         x", "Name ending in blank", u"Name ending in blank"},
        {u"", QByteArray(20, ' '), u""},
        // 19 ASCII bytes and a 2-byte é: the é does not fit and is left out whole.
        {u"Abcdefghijklmnopqrsé", "Abcdefghijklmnopqrs ", u"Abcdefghijklmnopqrs"},
        // A 3-byte € needing bytes 19..21 is left out; the one before it fits.
        {u"Abcdefghijklmno€€", "Abcdefghijklmno\xE2\x82\xAC  ", u"Abcdefghijklmno€"},
    };
    for (const Case& c : cases) {
        FixedText<20> t;
        t.set(c.typed);
        // Compares all 20 bytes, padding included; a character that does not fit whole leaves
        // blanks in its place.
        EXPECT_EQ(QByteArray(t.bytes.data(), 20), c.stored) << QString::fromUtf16(c.typed).toStdString();
        // text() leaves out the blanks that set() added.
        EXPECT_EQ(t.text(), QString::fromUtf16(c.shown));
    }
}

TEST(FixedText, ReadsWhatOtherWritersLeft) {
    struct Case {
        QByteArray stored;  // 8 bytes
        const char16_t* text;
        const char16_t* raw;
    };
    const Case cases[] = {
        {QByteArray(8, '\0'), u"", u""},                           // a never-written record
        {QByteArray("Lee\0\0\0\0\0", 8), u"Lee", u"Lee"},          // zero-filled
        {QByteArray("Lee  \0\0\0", 8), u"Lee", u"Lee  "},          // blanks, then zeros
        {QByteArray("M\xfcller  ", 8), u"Müller", u"Müller  "},    // Windows-1252 from the older system
        {QByteArray("M\xc3\xbcller ", 8), u"Müller", u"Müller "},  // UTF-8
        {QByteArray(" Lee    ", 8), u" Lee", u" Lee    "},         // leading blanks are data
    };
    for (const Case& c : cases) {
        FixedText<8> t;
        // Copies straight into the array, bypassing set(), to stand for a record written by
        // something else.
        std::memcpy(t.bytes.data(), c.stored.constData(), 8);
        // The lone byte FC is not valid UTF-8 and is read as Windows-1252, while C3 BC is valid;
        // both give ü. text() drops trailing zeros and blanks.
        EXPECT_EQ(t.text(), QString::fromUtf16(c.text)) << c.stored.toHex().toStdString();
        // raw() drops the zeros but keeps the blanks, so "Lee", two blanks and three zeros give
        // five characters.
        EXPECT_EQ(t.raw(), QString::fromUtf16(c.raw)) << c.stored.toHex().toStdString();
    }
}

}  // namespace
}  // namespace qv
