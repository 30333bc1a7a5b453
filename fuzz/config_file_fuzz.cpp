// Any bytes as a configuration file: every record is read and converted the
// way the program does at start-up and in its dialogs.
#include "model/config_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("quorvant.cfg"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    qv::Tables t;
    t.CfgFile = path;
    if (qv::LoadStartupCounts(t).ok()) {
        if (t.EmpCount < 0 || t.DeptCount < 0)
            std::abort();
        if (qv::LoadBudgets(t).ok() && t.DeptBudgets.size() != static_cast<size_t>(t.DeptCount))
            std::abort();
    }
    (void)qv::LoadShiftTimes(t);
    (void)qv::LoadEmployeeDefaults(t);

    // Every record the file holds, and one past its end, in one opening; a
    // record that does not decode stops that read, so the rest go one by one.
    const qv::ConfigFile cfg(path);
    std::vector<int> records(size / qv::ConfigFile::kRecordLength + 2);
    std::iota(records.begin(), records.end(), 1);
    const auto all = cfg.read(records);
    if (all && all->size() != records.size())
        std::abort();
    for (const int r : records) {
        const qv::Result<qv::TaggedValue> v =
            all ? qv::Result<qv::TaggedValue>((*all)[static_cast<size_t>(r - 1)]) : cfg.read(r);
        if (!v)
            continue;
        (void)v->toDouble();
        (void)v->toInt16();
        (void)v->toText();
    }
    return 0;
}
