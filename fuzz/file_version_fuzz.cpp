// Any bytes as a program file: reading its version text never reads past
// them, however its version resource is damaged.
#include "setup/file_version.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The resource is found by its key; putting one in front of the bytes
    // lets the fuzzer reach the block parser.
    static const QByteArray kKey = [] {
        QByteArray key(6, '\0');
        for (char c : QByteArray("VS_VERSION_INFO"))
            key.append(c).append('\0');
        return key;
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)qv::VersionTextOf(bytes);
    (void)qv::VersionTextOf(kKey + bytes);
    return 0;
}
