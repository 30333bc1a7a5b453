// Any bytes as an employee file with any count (the first two bytes, as the
// configuration file would hold it): reading never crashes, reads out of
// bounds or allocates for records the count does not ask for.
#include "model/employee_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("quorvant.dat"));
    const int count = qFromLittleEndian<std::int16_t>(data);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data + 2), static_cast<qint64>(size - 2));
    }
    const qv::EmployeeFile file(path);
    const qv::Result<std::vector<qv::EmployeeRecord>> all = file.readAll(count);
    if (all.ok() != (count >= 0))
        std::abort();
    if (!all)
        return 0;
    if (all->size() != static_cast<size_t>(count))
        std::abort();
    // Only the records the file holds carry data; the text fields of those
    // decode from whatever bytes they hold.
    const size_t held = std::min(all->size(), size / qv::EmployeeFile::kRecordLength + 1);
    for (size_t i = 0; i < held; ++i) {
        const qv::EmployeeRecord& r = (*all)[i];
        (void)r.lastName.text();
        (void)r.address.raw();
        const QByteArray bytes = r.encode();
        if (qv::EmployeeRecord::Decode(bytes.constData()).encode() != bytes)
            std::abort();
    }
    return 0;
}
