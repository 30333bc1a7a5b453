/*
 * Holds a single value of a varying kind and converts it to and from a little-endian record: a
 * two-byte kind code, then the payload. kind_ tells which member counts: int_ for both integer
 * kinds, real_ for both floating kinds, text_ for encoded text. Decode builds its results through
 * the same From functions as callers do. The layout is spelled out in encodedSize, encode and
 * Decode, so a change to a kind has to be made in all three.
 */
#include "model/tagged_value.h"

#include "model/number_text.h"
#include "model/stored_text.h"

#include <QtEndian>

#include <cstring>

namespace qv {

namespace {

std::int16_t ReadI16(const char* p) {
    return qFromLittleEndian<std::int16_t>(p);
}

}  // namespace

TaggedValue TaggedValue::FromInt16(std::int16_t v) {
    TaggedValue t;
    t.kind_ = Int16;
    t.int_ = v;
    return t;
}

TaggedValue TaggedValue::FromInt32(std::int32_t v) {
    TaggedValue t;
    t.kind_ = Int32;
    t.int_ = v;
    return t;
}

// Widening to double is exact, so encode can narrow real_ back to the same float.
TaggedValue TaggedValue::FromFloat32(float v) {
    TaggedValue t;
    t.kind_ = Float32;
    t.real_ = v;
    return t;
}

TaggedValue TaggedValue::FromFloat64(double v) {
    TaggedValue t;
    t.kind_ = Float64;
    t.real_ = v;
    return t;
}

// The record's length field has 16 bits, so longer input is cut at 65535 bytes. This cut ignores
// character boundaries; FromText shortens at a boundary beforehand. The bytes stay undecoded, so
// text in the older encoding is written back as it was read.
TaggedValue TaggedValue::FromBytes(QByteArray bytes) {
    TaggedValue t;
    t.kind_ = Text;
    if (bytes.size() > 0xFFFF)
        bytes.truncate(0xFFFF);
    t.text_ = std::move(bytes);
    return t;
}

TaggedValue TaggedValue::FromText(QStringView text) {
    return FromBytes(EncodeStoredText(text, 0xFFFF));
}

double TaggedValue::toDouble() const {
    switch (kind_) {
        case Int16:
        case Int32:
            return int_;
        case Float32:
        case Float64:
            return real_;
        case Text:
            return LeadingNumber(DecodeStoredText(text_));
        case Empty:
            break;
    }
    return 0;
}

// A double holds every 32-bit integer exactly, so nothing is lost before ToInt16 narrows the
// value.
std::int16_t TaggedValue::toInt16() const {
    return ToInt16(toDouble());
}

QString TaggedValue::toText() const {
    switch (kind_) {
        case Int16:
        case Int32:
            return QString::number(int_);
        case Float32:
            // Seven digits hide the noise of widening: 0.1f is held as about 0.100000001490116 and
            // still prints as 0.1.
            return QString::number(real_, 'g', 7);
        case Float64:
            return PlainNumber(real_);
        case Text:
            return DecodeStoredText(text_);
        case Empty:
            break;
    }
    return {};
}

// Two bytes of kind code plus the payload; text adds two more for its length, so "abc" takes 4 + 3
// = 7. encode allocates exactly this much and writes without further checks.
qsizetype TaggedValue::encodedSize() const {
    switch (kind_) {
        case Int16:
            return 4;
        case Int32:
        case Float32:
            return 6;
        case Float64:
            return 10;
        case Text:
            return 4 + text_.size();
        case Empty:
            break;
    }
    return 2;
}

QByteArray TaggedValue::encode() const {
    QByteArray out(encodedSize(), '\0');
    char* p = out.data();
    qToLittleEndian<std::int16_t>(kind_, p);
    switch (kind_) {
        case Int16:
            qToLittleEndian<std::int16_t>(static_cast<std::int16_t>(int_), p + 2);
            break;
        case Int32:
            qToLittleEndian<std::int32_t>(int_, p + 2);
            break;
        case Float32: {
            const float f = static_cast<float>(real_);
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            qToLittleEndian<std::uint32_t>(bits, p + 2);
            break;
        }
        case Float64: {
            std::uint64_t bits;
            std::memcpy(&bits, &real_, 8);
            qToLittleEndian<std::uint64_t>(bits, p + 2);
            break;
        }
        case Text:
            // The length is unsigned, as a signed field would turn 40000 negative. The limit in
            // FromBytes keeps this cast from losing bits.
            qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(text_.size()), p + 2);
            std::memcpy(p + 4, text_.constData(), static_cast<size_t>(text_.size()));
            break;
        case Empty:
            break;
    }
    return out;
}

Result<TaggedValue> TaggedValue::Decode(QByteArrayView record) {
    // A record too short for a kind code reads as an Empty value, not as an error; errors start
    // with an unknown code or a payload cut short.
    if (record.size() < 2)
        return TaggedValue{};
    const char* p = record.data();
    const std::int16_t code = ReadI16(p);
    // The size only has to reach the value's end. Bytes after it are ignored, so a value may sit
    // in a longer record.
    auto need = [&](qsizetype bytes) { return record.size() >= bytes; };
    auto tooShort = [&] {
        return Error{QStringLiteral("The record is damaged: its value runs past the end of the record."), {}};
    };
    switch (code) {
        case Empty:
            return TaggedValue{};
        case Int16:
            if (!need(4))
                return tooShort();
            return FromInt16(ReadI16(p + 2));
        case Int32:
            if (!need(6))
                return tooShort();
            return FromInt32(qFromLittleEndian<std::int32_t>(p + 2));
        case Float32: {
            if (!need(6))
                return tooShort();
            const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(p + 2);
            float f;
            std::memcpy(&f, &bits, 4);
            return FromFloat32(f);
        }
        case Float64: {
            if (!need(10))
                return tooShort();
            const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(p + 2);
            double d;
            std::memcpy(&d, &bits, 8);
            return FromFloat64(d);
        }
        case Text: {
            if (!need(4))
                return tooShort();
            const qsizetype len = qFromLittleEndian<std::uint16_t>(p + 2);
            // The stored length is checked before any text is copied: a length of 5 needs a record
            // of at least 9 bytes.
            if (!need(4 + len))
                return tooShort();
            return FromBytes(QByteArray(p + 4, len));
        }
        default:
            // The kind code is no help to the user (a text file gives "25960").
            return Error{
                QStringLiteral("The record is damaged: it holds no value of a kind the program stores."), {}};
    }
}

// Kinds must match before values are compared, so an Int16 of 5 differs from an Int32 of 5.
bool TaggedValue::operator==(const TaggedValue& o) const {
    if (kind_ != o.kind_)
        return false;
    switch (kind_) {
        case Int16:
        case Int32:
            return int_ == o.int_;
        case Float32:
        case Float64:
            // NaN is unequal even to itself, so two NaNs are matched explicitly; otherwise a value
            // holding one would differ from its own copy.
            return real_ == o.real_ || (real_ != real_ && o.real_ != o.real_);
        case Text:
            return text_ == o.text_;
        case Empty:
            break;
    }
    return true;
}

}  // namespace qv
