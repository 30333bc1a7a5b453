// Any bytes as a program file: reading its version text never reads past
// them, however its version resource is damaged.
#include "setup/file_version.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The bytes as the child blocks of a version resource's root, whose length
// covers them: mutations then work inside the resource as well as on the
// whole file, whose seeds are real resources.
QByteArray AsRootChildren(const QByteArray& bytes) {
    QByteArray root(6, '\0');
    for (char c : QByteArray("VS_VERSION_INFO"))
        root.append(c).append('\0');
    root.append(2, '\0');
    while (root.size() % 4)
        root.append('\0');
    const auto length = static_cast<quint16>(std::min<qsizetype>(root.size() + bytes.size(), 0xFFFF));
    root[0] = static_cast<char>(length & 0xFF);
    root[1] = static_cast<char>(length >> 8);
    return root + bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)qv::VersionTextOf(bytes);
    (void)qv::VersionTextOf(AsRootChildren(bytes));
    return 0;
}
