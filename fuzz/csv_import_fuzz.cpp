// Any bytes as a CSV file to import: parsing never crashes or reads out of
// bounds, every row is either a record or named by its problems, and every
// record stores and reads back byte for byte.
#include "model/tables.h"
#include "people/csv_reader.h"
#include "people/employee_import.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qv::Result<qv::CsvTable> csv = qv::ParseCsv(bytes);
    if (!csv)
        return 0;
    if (csv->rows.size() != csv->rowNumbers.size())
        std::abort();
    int last = 1;
    for (const int row : csv->rowNumbers) {
        if (row <= last)
            std::abort();
        last = row;
    }
    static const qv::Tables tables = [] {
        qv::Tables t;
        t.DeptCount = 2;
        t.DeptNames = {QStringLiteral("Sales"), QStringLiteral("Kitchen")};
        t.EmpDefaults.texts = {QStringLiteral("7.25"), QStringLiteral("0"), QStringLiteral("40"),
                               QStringLiteral("0"),    QStringLiteral("8"), QStringLiteral("5")};
        t.EmpDefaults.options = {qv::kTrue, qv::kFalse, qv::kTrue, qv::kFalse, qv::kFalse};
        return t;
    }();
    const qv::ImportCheck check = qv::CheckImport(tables, *csv, qv::GuessMapping(csv->header));
    if (check.records.size() != check.goodRows.size() ||
        check.records.size() + static_cast<size_t>(check.badRows) != csv->rows.size() ||
        (check.badRows > 0) != !check.problems.empty() ||
        check.problems.size() > static_cast<size_t>(qv::kListedImportProblems))
        std::abort();
    for (const qv::EmployeeRecord& r : check.records) {
        const QByteArray stored = r.encode();
        if (qv::EmployeeRecord::Decode(stored.constData()) != r)
            std::abort();
    }
    for (const qv::ImportProblem& p : check.problems)
        (void)p.text();
    return 0;
}
