// Any bytes as the start of a stored record: decoding never reads past them,
// and whatever decodes encodes back to a value that decodes equal.
#include "model/tagged_value.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView record(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qv::Result<qv::TaggedValue> value = qv::TaggedValue::Decode(record);
    if (!value)
        return 0;
    (void)value->toDouble();
    (void)value->toInt16();
    (void)value->toText();
    const QByteArray again = value->encode();
    if (again.size() != value->encodedSize())
        std::abort();
    const qv::Result<qv::TaggedValue> back = qv::TaggedValue::Decode(again);
    if (!back || !(*back == *value))
        std::abort();
    return 0;
}
