/*
 * Pins the stored form of a tagged value: a two-byte kind code, low byte first, then its data in
 * the same byte order, with text carrying a two-byte length of its own. The expected bytes are
 * spelled out by hand, so a change that alters encoder and decoder together still shows. Later
 * tests cover the round trip, the conversions to number and text, and the records that must be
 * refused.
 */
#include "model/tagged_value.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

QByteArray Bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int v : b)
        out.append(static_cast<char>(v));
    return out;
}

TEST(TaggedValue, EncodesEveryKindByteForByte) {
    EXPECT_EQ(TaggedValue().encode(), Bytes({0, 0}));
    EXPECT_EQ(TaggedValue::FromInt16(1668).encode(), Bytes({2, 0, 0x84, 0x06}));
    EXPECT_EQ(TaggedValue::FromInt16(-1).encode(), Bytes({2, 0, 0xFF, 0xFF}));
    // 70000 is 0x00011170, stored from its lowest byte up.
    EXPECT_EQ(TaggedValue::FromInt32(70000).encode(), Bytes({3, 0, 0x70, 0x11, 0x01, 0x00}));
    EXPECT_EQ(TaggedValue::FromFloat32(7.5f).encode(), Bytes({4, 0, 0x00, 0x00, 0xF0, 0x40}));
    EXPECT_EQ(TaggedValue::FromFloat64(1.0).encode(), Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(TaggedValue::FromText(u"07/14/96").encode(),
              Bytes({8, 0, 8, 0, '0', '7', '/', '1', '4', '/', '9', '6'}));
}

TEST(TaggedValue, DecodesWhatItEncodes) {
    for (const TaggedValue& v : {TaggedValue(), TaggedValue::FromInt16(-32768), TaggedValue::FromInt32(-5),
                                 TaggedValue::FromFloat32(37.5f), TaggedValue::FromFloat64(1250.25),
                                 TaggedValue::FromText(u"Zoë")}) {
        QByteArray record = v.encode();
        // The padding shows that Decode takes the extent of a value from its kind, or from the
        // length stored with a text, and not from the size of the buffer.
        record.resize(128, '\0');
        auto back = TaggedValue::Decode(record);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value(), v);
    }
}

TEST(TaggedValue, ReadingRulesConvertToTheTarget) {
    // Text counts as its leading number, or 0 without one. In going to 16 bits the halves here end
    // on the even neighbour (2.5 gives 2, 3.5 gives 4, 7.5 gives 8), and 100000 stops at 32767
    // instead of wrapping.
    struct Case {
        TaggedValue value;
        double number;
        std::int16_t integer;
        QString text;
    } cases[] = {
        {TaggedValue(), 0, 0, QString()},
        {TaggedValue::FromText(u"12"), 12, 12, QStringLiteral("12")},
        {TaggedValue::FromText(u"2.5 people"), 2.5, 2, QStringLiteral("2.5 people")},
        {TaggedValue::FromText(u"none"), 0, 0, QStringLiteral("none")},
        {TaggedValue::FromFloat32(7.5f), 7.5, 8, QStringLiteral("7.5")},
        {TaggedValue::FromFloat64(3.5), 3.5, 4, QStringLiteral("3.5")},
        {TaggedValue::FromInt32(100000), 100000, 32767, QStringLiteral("100000")},
        {TaggedValue::FromInt16(-3), -3, -3, QStringLiteral("-3")},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.number) << c.text.toStdString();
        EXPECT_EQ(c.value.toInt16(), c.integer) << c.text.toStdString();
        EXPECT_EQ(c.value.toText(), c.text);
    }
}

TEST(TaggedValue, RejectsUnknownKindsAndDataPastTheRecord) {
    EXPECT_FALSE(TaggedValue::Decode(Bytes({7, 0, 1, 2})).ok());
    EXPECT_FALSE(TaggedValue::Decode(Bytes({2, 0, 1})).ok());
    // A 64-bit float needs eight bytes after its kind; here there are seven.
    EXPECT_FALSE(TaggedValue::Decode(Bytes({5, 0, 1, 2, 3, 4, 5, 6, 7})).ok());
    // A 12-byte record holds a text of at most 8 bytes.
    EXPECT_FALSE(TaggedValue::Decode(Bytes({8, 0, 9, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'})).ok());
    EXPECT_TRUE(TaggedValue::Decode(Bytes({8, 0, 8, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'})).ok());
    // Less than a kind code reads as empty.
    auto tiny = TaggedValue::Decode(Bytes({2}));
    ASSERT_TRUE(tiny.ok());
    EXPECT_TRUE(tiny->isEmpty());
}

TEST(TaggedValue, StoredTextThatIsNotUtf8ReadsAsWindows1252) {
    // 0xF6 followed by a plain letter cannot be UTF-8, so the whole text is taken as Windows-1252,
    // where 0xF6 is ö and 0x80 is €.
    auto v = TaggedValue::Decode(Bytes({8, 0, 4, 0, 'J', 0xF6, 'r', 0x80}));
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v->toText(), QString::fromUtf8("J\xC3\xB6r\xE2\x82\xAC"));
}

}  // namespace
}  // namespace qv
