// Any bytes as a compressed distribution file: expanding either refuses them
// or gives exactly the length the header promises, and what we compress
// expands back to itself.
#include "setup/compressed_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qv::Result<QByteArray> expanded = qv::Szdd::Expand(bytes, QStringLiteral("fuzz.ex_"));
    if (expanded) {
        quint32 length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<quint8>(bytes[10 + i]);
        if (static_cast<quint32>(expanded->size()) != length)
            std::abort();
    }
    const qv::Result<QByteArray> back = qv::Szdd::Expand(qv::Szdd::Compress(bytes, 'e'), QStringLiteral("x"));
    if (!back || *back != bytes)
        std::abort();
    return 0;
}
