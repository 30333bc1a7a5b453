#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace qv {

// One stored value of the configuration and schedule files: a 16-bit
// little-endian kind code followed by the data of that kind.
class TaggedValue {
public:
    enum Kind : std::int16_t {
        Empty = 0,
        Int16 = 2,
        Int32 = 3,
        Float32 = 4,
        Float64 = 5,
        Text = 8,
    };

    TaggedValue() = default;
    static TaggedValue FromInt16(std::int16_t v);
    static TaggedValue FromInt32(std::int32_t v);
    static TaggedValue FromFloat32(float v);
    static TaggedValue FromFloat64(double v);
    // Raw bytes in the system's character set (see stored_text.h).
    static TaggedValue FromBytes(QByteArray bytes);
    static TaggedValue FromText(QStringView text);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Empty; }
    bool isNumeric() const { return kind_ >= Int16 && kind_ <= Float64; }

    // Reading rules: a numeric kind converts; a text gives its leading number
    // (0 when it has none); empty gives 0.
    double toDouble() const;
    // As toDouble, rounded halves-to-even and clamped to the 16-bit range.
    std::int16_t toInt16() const;
    // Numbers as their plain text form; empty gives the empty text.
    QString toText() const;
    const QByteArray& bytes() const { return text_; }

    // Bytes this value takes at the start of its record.
    qsizetype encodedSize() const;
    QByteArray encode() const;

    // Decodes the value at the start of record. An unknown kind code, or data
    // that runs past the record, is an error; fewer than 2 bytes read as empty.
    static Result<TaggedValue> Decode(QByteArrayView record);

    bool operator==(const TaggedValue& other) const;

private:
    Kind kind_ = Empty;
    std::int32_t int_ = 0;
    double real_ = 0;  // Float32 values are kept exactly as their float
    QByteArray text_;
};

}  // namespace qv
