/*
 * Brings new employees in from a CSV file. The file is read, its headings are matched to fields by
 * guess and then by --map, and the rows are checked against the tables; only after that is
 * anything written. A dry run takes the same path up to the check and stops there, so its report
 * speaks for the real import.
 */
#include "shell/command_import.h"

#include "people/employee_import.h"
#include "program/context.h"
#include "shell/command_line.h"

#include <QFileInfo>
#include <QTextStream>

namespace qv {

namespace {

// The mapping as the check uses it, one line a field, for --dry-run.
void ListMapping(const CsvTable& csv, const ImportMapping& mapping, QTextStream& out) {
    out << "Columns (" << csv.encoding << ", "
        << (csv.delimiter == u'\t'  ? QStringLiteral("tab")
            : csv.delimiter == u';' ? QStringLiteral("semicolon")
                                    : QStringLiteral("comma"))
        << "-separated):\n";
    // Goes through the fields rather than the file's columns, so a field without a column shows up
    // too: its index is negative and it is listed as "(default)".
    for (int f = 0; f < kImportFields; ++f) {
        const auto field = static_cast<ImportField>(f);
        const int c = mapping[field];
        out << "  " << ImportFieldKey(field).leftJustified(12) << ImportFieldName(field).leftJustified(22)
            << (c >= 0 ? QStringLiteral("<- \"%1\"").arg(csv.header.value(c)) : QStringLiteral("(default)"))
            << '\n';
    }
}

}  // namespace

int RunImportCommand(Context& ctx, const QStringList& files, const QMap<QString, QString>& options,
                     QTextStream& out, QTextStream& err) {
    // The spec only counts two arguments; that the first is the word "employees" is tested here.
    if (files.size() != 2 || files[0] != QLatin1String("employees")) {
        err << "quorvant: import needs employees FILE.csv\n"
            << "Usage: quorvant import employees FILE.csv [--map FIELD=HEADING,...] [--dry-run] "
               "[--skip-errors]\n";
        return kExitUsage;
    }
    const QString path = QFileInfo(files[1]).absoluteFilePath();
    Result<CsvTable> csv = ReadCsvFile(path);
    if (!csv) {
        err << "quorvant: " << OneLine(csv.error().message()) << Qt::endl;
        return kExitFailed;
    }
    // The guess comes first because --map is applied on top of it, in the same mapping.
    ImportMapping mapping = GuessMapping(csv->header);
    if (options.contains(QStringLiteral("--map"))) {
        if (Status mapped = ApplyMappingText(csv->header, options.value(QStringLiteral("--map")), mapping);
            !mapped) {
            err << "quorvant: " << OneLine(mapped.error().message()) << Qt::endl;
            // A bad --map is a mistake in the command and returns the usage status, unlike a file
            // that cannot be read.
            return kExitUsage;
        }
    }
    const bool dryRun = options.contains(QStringLiteral("--dry-run"));
    if (dryRun)
        ListMapping(*csv, mapping, out);
    const ImportCheck check = CheckImport(ctx.t, *csv, mapping);
    // The problems are listed before the decision below, so they are seen in a dry run, in a
    // refused import and with --skip-errors alike.
    for (const ImportProblem& p : check.problems)
        err << "quorvant: " << p.text() << '\n';
    if (check.unlistedProblems > 0)
        err << "quorvant: ... and " << check.unlistedProblems << " more problems\n";
    // Flushed so that the problems come out ahead of the closing line on the other stream.
    err.flush();
    // Must stay ahead of ImportEmployees, as this return is what keeps a dry run from writing.
    // With 10 rows, 8 records and 2 bad rows it prints "8 of 10 rows are ready to import; 2 have
    // problems" and returns kExitFailed, even when --skip-errors is given.
    if (dryRun) {
        out << check.records.size() << " of " << csv->rows.size() << " rows are ready to import";
        if (check.badRows > 0)
            out << "; " << check.badRows << " have problems";
        out << ". Nothing was written (--dry-run)." << Qt::endl;
        return check.badRows > 0 ? kExitFailed : kExitOk;
    }
    const bool skip = options.contains(QStringLiteral("--skip-errors"));
    // One bad row stops the whole import unless --skip-errors is given.
    if (check.badRows > 0 && !skip) {
        err << "quorvant: " << check.badRows << (check.badRows == 1 ? " row has" : " rows have")
            << " problems; nothing was imported (--skip-errors imports the others)." << Qt::endl;
        return kExitFailed;
    }
    const Result<int> imported = ImportEmployees(ctx, check, skip);
    if (!imported) {
        err << "quorvant: " << OneLine(imported.error().message()) << Qt::endl;
        return kExitFailed;
    }
    out << ImportedText(*imported, check.badRows) << Qt::endl;
    return kExitOk;
}

// The lock goes with the command and not with its options, so a dry run holds it too.
CommandSpec ImportSpec() {
    return {.name = "import",
            .files = 2,
            .fileName = "employees FILE.csv",
            .options = {{"--map", true}, {"--dry-run"}, {"--skip-errors"}},
            .usage = {"import employees FILE.csv [--map FIELD=HEADING,...] [--dry-run] [--skip-errors]"},
            .help = {"new employees from a spreadsheet's CSV file; every",
                     "row is checked before any is written"},
            .writes = true,
            .run = [](CommandSession& s) {
                return RunImportCommand(s.ctx(), s.inv().files, s.inv().options, s.out(), s.err());
            }};
}

}  // namespace qv
