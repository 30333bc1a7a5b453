/*
 * Parses any bytes as a help file and, if that succeeds, renders every topic and builds the index;
 * only a crash counts as failure.
 */
#include "program/help_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto file = qv::ParseHelpFile(bytes, QStringLiteral("fuzz.hlp"));
    if (file.ok()) {
        for (const qv::HelpTopic& t : file->topics)
            (void)qv::TopicHtml(*file, t);
        (void)file->index();
    }
    return 0;
}
