/*
 * Joins the hours of saved week files to the employee table and writes the result as CSV or as an
 * Excel workbook. ExportPayrollCommand drives the whole path: it asks for the target, has
 * ReadPayrollWeeks build one PayrollSheet, and hands that to WritePayroll, which picks PayrollCsv
 * or PayrollXlsx by the file name. Both renderers walk the caller's column list and look up
 * heading, kind and summing in one column table, so they agree on layout and totals. The chosen
 * columns are kept between runs as a comma list of keys in the preferences, written by PayrollKeys
 * and read back by PayrollColumnsOf.
 */
#include "reports/payroll_export.h"

#include "model/employee_record.h"
#include "model/format.h"
#include "model/record_file.h"
#include "model/save_file.h"
#include "model/schedule_file.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "program/preferences.h"
#include "program/prompts.h"
#include "program/status_panel.h"
#include "reports/week_export.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <type_traits>
#include <unordered_map>

namespace qv {

namespace {

// What the renderers need to know of a column: kind picks the cell form and the source (TextOf or
// NumberOf), summed decides whether the totals row carries its sum.
struct ColumnDef {
    PayrollColumn column;
    const char* heading;
    const char* key;
    enum Kind { Date, Text, Money, Hours } kind;
    // Wage is a number but not summed: adding up rates of different employees and weeks means
    // nothing.
    bool summed;
};

// The order must be that of PayrollColumn, because Def indexes this table with the enum's value. A
// new column needs its enumerator, its entry at the same place, a larger kPayrollColumns and a
// case in NumberOf or TextOf.
constexpr ColumnDef kColumns[kPayrollColumns] = {
    {PayrollColumn::Week, "Week", "week", ColumnDef::Date, false},
    {PayrollColumn::IdNumber, "ID Number", "id", ColumnDef::Text, false},
    {PayrollColumn::Name, "Name", "name", ColumnDef::Text, false},
    {PayrollColumn::Department, "Department", "department", ColumnDef::Text, false},
    {PayrollColumn::PayType, "Pay Type", "paytype", ColumnDef::Text, false},
    {PayrollColumn::Wage, "Wage", "wage", ColumnDef::Money, false},
    {PayrollColumn::RegularHours, "Scheduled Regular Hours", "regular", ColumnDef::Hours, true},
    {PayrollColumn::OvertimeHours, "Scheduled Overtime Hours", "overtime", ColumnDef::Hours, true},
    {PayrollColumn::RegularPay, "Regular Pay", "regularpay", ColumnDef::Money, true},
    {PayrollColumn::OvertimePay, "Overtime Pay", "overtimepay", ColumnDef::Money, true},
    {PayrollColumn::TotalPay, "Total Pay", "total", ColumnDef::Money, true},
};

// There is no range check, so c must be one of the enumerators.
const ColumnDef& Def(PayrollColumn c) {
    return kColumns[static_cast<size_t>(c)];
}

// The name the choice is stored under; under another name the choices already stored would not be
// found.
const QString kColumnsPreference = QStringLiteral("payroll export columns");

// Columns of text or dates give 0, which lets the renderers add each cell to its running total
// without asking for the kind first.
double NumberOf(const PayrollRow& r, PayrollColumn c) {
    switch (c) {
        case PayrollColumn::Wage:
            return r.wage;
        case PayrollColumn::RegularHours:
            return r.regularHours;
        case PayrollColumn::OvertimeHours:
            return r.overtimeHours;
        case PayrollColumn::RegularPay:
            return r.regularPay;
        case PayrollColumn::OvertimePay:
            return r.overtimePay;
        case PayrollColumn::TotalPay:
            return r.totalPay;
        default:
            return 0;
    }
}

// The week is not served here: it has a kind of its own, and the renderers take it straight from
// the row.
QString TextOf(const PayrollRow& r, PayrollColumn c) {
    switch (c) {
        case PayrollColumn::IdNumber:
            return r.idNumber;
        case PayrollColumn::Name:
            return r.name;
        case PayrollColumn::Department:
            return r.department;
        case PayrollColumn::PayType:
            return r.payType;
        default:
            return {};
    }
}

// The shortest plain form of hours, which come in halves: 40, 37.5.
QString HoursCell(double hours) {
    // Two fixed decimals make sure there is a dot, and the dot stops the loop before it reaches
    // zeros of the whole part: "40.00" becomes "40." and then "40", "37.50" becomes "37.5", and
    // "100.00" keeps its zeros as "100".
    QString text = QString::number(hours, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative sum such as -0.001 is formatted as "-0.00" and trimmed to "-0", which would
    // look odd in a cell.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The column that carries the totals row's label: the first that holds no sum.
int LabelColumn(const std::vector<PayrollColumn>& columns) {
    // For overtime, name, total the answer is 1, the place of name. Places count in the chosen
    // list, not in kColumns.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!Def(columns[i]).summed)
            return static_cast<int>(i);
    }
    // With nothing but summed columns there is no room for a label; -1 matches no index, so the
    // callers then write the sums without one.
    return -1;
}

// A text as a workbook cell holds it: XML has no place for control characters.
QByteArray XlsxText(const QString& text) {
    QString clean = text;
    for (QChar& c : clean) {
        // Tabs and line breaks are control characters too. Each replaced unit becomes one blank,
        // so words on either side stay apart.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Surrogate)
            c = u' ';
    }
    return clean.toUtf8();
}

// The workbook library, loaded at the first workbook: it brings a zip
// library and OpenSSL's crypto library along, which every start of the
// program would otherwise map and relocate for nothing.
struct XlsxWriter {
    // The types come from the library's own header, so a pointer cannot drift from the declared
    // signature. The operand of decltype is not evaluated, hence none of these lines makes the
    // program link against the library.
    decltype(&workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&workbook_add_format) workbook_add_format = nullptr;
    decltype(&workbook_close) workbook_close = nullptr;
    decltype(&format_set_bold) format_set_bold = nullptr;
    decltype(&format_set_text_wrap) format_set_text_wrap = nullptr;
    decltype(&format_set_num_format) format_set_num_format = nullptr;
    decltype(&worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&worksheet_write_datetime) worksheet_write_datetime = nullptr;
    decltype(&worksheet_write_formula_num) worksheet_write_formula_num = nullptr;
    decltype(&worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&worksheet_freeze_panes) worksheet_freeze_panes = nullptr;
    decltype(&lxw_strerror) lxw_strerror = nullptr;
};

// The library of the ABI this build was compiled against; it stays loaded
// until the program ends.
Result<XlsxWriter> LoadXlsxWriter() {
    // Destroying a QLibrary does not unload what it loaded, so the pointers resolved below remain
    // usable after this local object is gone.
    QLibrary library(QStringLiteral("xlsxwriter"), QStringLiteral(LXW_SOVERSION));
    if (!library.load())
        return Error{QStringLiteral("Cannot make the workbook"), library.errorString()};
    XlsxWriter w;
    bool found = true;
    // One missing symbol clears found for good, while the rest are still looked up. A writer is
    // returned just when all its pointers are set, so PayrollXlsx calls them without null checks.
    const auto resolve = [&library, &found](auto& function, const char* name) {
        // Inside the lambda decltype(function) is a reference to the pointer type; the reference
        // must go before it can be the target of the cast.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        found = found && function;
    };
    resolve(w.workbook_new_opt, "workbook_new_opt");
    resolve(w.workbook_add_worksheet, "workbook_add_worksheet");
    resolve(w.workbook_add_format, "workbook_add_format");
    resolve(w.workbook_close, "workbook_close");
    resolve(w.format_set_bold, "format_set_bold");
    resolve(w.format_set_text_wrap, "format_set_text_wrap");
    resolve(w.format_set_num_format, "format_set_num_format");
    resolve(w.worksheet_write_string, "worksheet_write_string");
    resolve(w.worksheet_write_number, "worksheet_write_number");
    resolve(w.worksheet_write_datetime, "worksheet_write_datetime");
    resolve(w.worksheet_write_formula_num, "worksheet_write_formula_num");
    resolve(w.worksheet_set_column, "worksheet_set_column");
    resolve(w.worksheet_freeze_panes, "worksheet_freeze_panes");
    resolve(w.lxw_strerror, "lxw_strerror");
    if (!found)
        return Error{QStringLiteral("Cannot make the workbook"), library.errorString()};
    return w;
}

// The column name of a zero-based index, as formulas use it. The letters have no zero digit, hence
// the n - 1 in both places: 0 is A, 25 is Z, and for 26 n starts at 27, gives A, goes on as 1 and
// gives A again, so AA.
QByteArray ColumnLetter(int col) {
    QByteArray name;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.prepend(static_cast<char>('A' + (n - 1) % 26));
    return name;
}

}  // namespace

// The full set in table order, which is also the fallback when no usable choice is remembered.
std::vector<PayrollColumn> AllPayrollColumns() {
    std::vector<PayrollColumn> all;
    for (const ColumnDef& s : kColumns)
        all.push_back(s.column);
    return all;
}

QString PayrollHeading(PayrollColumn c) {
    return QLatin1String(Def(c).heading);
}

// Keys are stored in the preferences, so a renamed key makes a list stored with the old one
// unreadable, and RememberedPayrollColumns then returns all columns.
QString PayrollKey(PayrollColumn c) {
    return QLatin1String(Def(c).key);
}

// The columns keep the order of the text, which becomes their order in the export. Case, blanks
// around a key and repeats do not matter: "Name, week,name" gives Name and Week.
Result<std::vector<PayrollColumn>> PayrollColumnsOf(const QString& keys) {
    std::vector<PayrollColumn> columns;
    // Doubled or trailing commas are skipped, but a part holding just blanks is not empty here and
    // is refused below as an unknown key.
    for (const QString& key : keys.split(u',', Qt::SkipEmptyParts)) {
        const auto found = std::find_if(std::begin(kColumns), std::end(kColumns), [&key](const ColumnDef& s) {
            return key.trimmed().compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0;
        });
        // One unknown key refuses the whole list instead of dropping that column quietly; the
        // error lists the valid keys.
        if (found == std::end(kColumns)) {
            QStringList known;
            for (const ColumnDef& s : kColumns)
                known << QLatin1String(s.key);
            return Error{QStringLiteral("No payroll column is named \"%1\"").arg(key.trimmed()),
                         QStringLiteral("The columns are %1.").arg(known.join(QStringLiteral(", ")))};
        }
        // The first mention fixes a column's place, later ones are ignored.
        if (std::find(columns.begin(), columns.end(), found->column) == columns.end())
            columns.push_back(found->column);
    }
    // Reached for an empty text and for one made of commas alone.
    if (columns.empty())
        return Error{QStringLiteral("No payroll columns are chosen"),
                     QStringLiteral("The export needs one column at least.")};
    return columns;
}

// The inverse of PayrollColumnsOf; an empty list gives an empty text, which that function refuses.
QString PayrollKeys(const std::vector<PayrollColumn>& columns) {
    QStringList keys;
    for (const PayrollColumn c : columns)
        keys << PayrollKey(c);
    return keys.join(u',');
}

// All or nothing over the files: the first that cannot be read ends the call with its error and
// the rows gathered so far are dropped. Rows of unknown employees are no error, they end up in the
// notes.
Result<PayrollSheet> ReadPayrollWeeks(const Tables& t, const QStringList& weekFiles) {
    PayrollSheet sheet;
    // The stored count is trusted no further than the table reaches: a negative one counts as 0,
    // and 500 with 300 entries counts as 300. The clamp to 0 must come before the cast, which
    // would turn -1 into a huge size.
    const size_t entries = std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size());
    std::unordered_map<std::int16_t, size_t> entryOfId;
    entryOfId.reserve(entries);
    // try_emplace leaves an existing key alone, so when two entries share an id the first in the
    // table supplies the terms. The map spares a search of the table for each row of each week.
    for (size_t k = 0; k < entries; ++k)
        entryOfId.try_emplace(t.EmpTable[k].empId, k);
    const auto depts = std::min(static_cast<size_t>(std::max(t.DeptCount, 0)), t.DeptNames.size());
    for (const QString& file : weekFiles) {
        Result<ScheduleFileData> read = ReadScheduleFile(file);
        if (!read) {
            // A damaged file gets a message that names it, which helps when several weeks were
            // chosen; other errors are passed on as they came.
            if (IsDamagedSchedule(read.error()))
                return FileError(QStringLiteral("Cannot read"), file,
                                 QStringLiteral("The file is either not a valid schedule or is corrupted."));
            return read.error();
        }
        const ScheduleFileData& week = *read;
        const QDate date = WeekStartDate(week.weekStart);
        // Counted afresh for each file, so a note speaks of one week alone.
        int unknown = 0;
        double unknownHours = 0;
        for (int j = 0; j < week.rows; ++j) {
            // ids and hours run in parallel: index j is the same row in both, for j below rows.
            const auto found = entryOfId.find(week.ids[static_cast<size_t>(j)]);
            const double hours = week.hours[static_cast<size_t>(j)];
            if (found == entryOfId.end()) {
                ++unknown;
                unknownHours += hours;
                continue;
            }
            const EmployeeRecord& e = t.EmpTable[found->second];
            PayrollRow r;
            r.week = date;
            r.weekText = week.weekStart.trimmed();
            r.idNumber = e.idNumber.text();
            r.name = DisplayName(e).trimmed();
            // A department number outside the table leaves the name empty, and the row is still
            // exported.
            if (e.dept >= 0 && static_cast<size_t>(e.dept) < depts)
                r.department = t.DeptNames[static_cast<size_t>(e.dept)];
            // The flags are tried in this order, so an employee with both set counts as hourly, in
            // line with the overtime split below, which also asks for hourly alone.
            r.payType = e.hourly != 0     ? QStringLiteral("Hourly")
                        : e.salaried != 0 ? QStringLiteral("Salaried")
                                          : QStringLiteral("Commission");
            r.wage = e.wage;
            // The hours are split at kOvertimeHours for all pay types. If that were 40, a week of
            // 45.5 would give 40 and 5.5, and a week of 30 would give 30 and 0.
            r.regularHours = std::min(hours, kOvertimeHours);
            r.overtimeHours = std::max(hours - kOvertimeHours, 0.0);
            // The total comes first and both parts are derived from it by subtraction, so they add
            // up to what Pay returns. For an hourly wage of 10, 40 regular hours and a total of
            // 460, overtime pay is 460 - 400 = 60 and regular pay 400.
            r.totalPay = Pay(hours, e);
            // Time and a half is the hourly employees' alone; the others'
            // wage is the week's, whatever its hours.
            r.overtimePay = e.hourly != 0 ? r.totalPay - r.regularHours * r.wage : 0;
            r.regularPay = r.totalPay - r.overtimePay;
            sheet.rows.push_back(std::move(r));
        }
        // The notes go to the closing message of the export, not into the exported table.
        if (unknown > 0)
            sheet.notes << QStringLiteral(
                               "%1: %2 of its rows (%3 hours) belong to employees no longer in the "
                               "employee file and are left out.")
                               .arg(QDir::toNativeSeparators(file))
                               .arg(unknown)
                               .arg(HoursCell(unknownHours));
    }
    return sheet;
}

// Money and hours are rounded for display in each cell, but the totals add the unrounded values,
// so a printed total can differ in the last digit from the sum of the printed cells.
QString PayrollCsv(const PayrollSheet& sheet, const std::vector<PayrollColumn>& columns) {
    QString out;
    QStringList fields;
    for (const PayrollColumn c : columns)
        fields << PayrollHeading(c);
    out += CsvRow(fields);
    // Indexed like columns, not like the enum.
    std::vector<double> totals(columns.size(), 0.0);
    for (const PayrollRow& r : sheet.rows) {
        fields.clear();
        for (size_t i = 0; i < columns.size(); ++i) {
            const PayrollColumn c = columns[i];
            switch (Def(c).kind) {
                case ColumnDef::Date:
                    // A week whose stored date could not be read shows its original text, so the
                    // row can still be told apart.
                    fields << (r.week.isValid() ? r.week.toString(Qt::ISODate) : CsvTextCell(r.weekText));
                    break;
                case ColumnDef::Text:
                    fields << CsvTextCell(TextOf(r, c));
                    break;
                case ColumnDef::Money:
                    fields << CsvMoneyCell(NumberOf(r, c));
                    break;
                case ColumnDef::Hours:
                    fields << HoursCell(NumberOf(r, c));
                    break;
            }
            // Totals build up for unsummed columns too; they are simply not written below.
            totals[i] += NumberOf(r, c);
        }
        out += CsvRow(fields);
    }
    fields.clear();
    const int label = LabelColumn(columns);
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnDef& s = Def(columns[i]);
        // The label is tested first; other unsummed columns get an empty field, so the totals row
        // has as many fields as the heading.
        if (static_cast<int>(i) == label)
            fields << QStringLiteral("Total");
        else if (!s.summed)
            fields << QString();
        else
            fields << (s.kind == ColumnDef::Money ? CsvMoneyCell(totals[i]) : HoursCell(totals[i]));
    }
    out += CsvRow(fields);
    return out;
}

// The workbook is built in a temporary folder and returned as bytes; the folder goes when the
// function returns, on the error paths as well.
Result<QByteArray> PayrollXlsx(const PayrollSheet& sheet, const std::vector<PayrollColumn>& columns) {
    const Result<XlsxWriter> loaded = LoadXlsxWriter();
    if (!loaded)
        return loaded.error();
    const XlsxWriter& x = *loaded;
    // The library writes only to a named file: a folder of our own holds it
    // until its bytes go where they belong through a safe save.
    QTemporaryDir folder;
    if (!folder.isValid())
        return Error{QStringLiteral("Cannot make the workbook"), folder.errorString()};
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("payroll.xlsx")));
    lxw_workbook_options options{};
    // The library's own scratch files go into the same folder and vanish with it. The named byte
    // arrays keep both paths alive while the library is given pointers into them.
    const QByteArray tmp = QFile::encodeName(folder.path());
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = x.workbook_new_opt(path.constData(), &options);
    if (!book)
        return Error{QStringLiteral("Cannot make the workbook"), QStringLiteral("Out of memory.")};
    lxw_worksheet* ws = x.workbook_add_worksheet(book, "Payroll");
    // Formats belong to the workbook and are made once for all cells. A cell takes a single
    // format, so bold totals need formats of their own that repeat the number patterns.
    lxw_format* heading = x.workbook_add_format(book);
    x.format_set_bold(heading);
    x.format_set_text_wrap(heading);
    lxw_format* money = x.workbook_add_format(book);
    x.format_set_num_format(money, "#,##0.00");
    lxw_format* hours = x.workbook_add_format(book);
    x.format_set_num_format(hours, "0.0");
    lxw_format* date = x.workbook_add_format(book);
    x.format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* totalText = x.workbook_add_format(book);
    x.format_set_bold(totalText);
    lxw_format* totalMoney = x.workbook_add_format(book);
    x.format_set_bold(totalMoney);
    x.format_set_num_format(totalMoney, "#,##0.00");
    lxw_format* totalHours = x.workbook_add_format(book);
    x.format_set_bold(totalHours);
    x.format_set_num_format(totalHours, "0.0");

    for (size_t i = 0; i < columns.size(); ++i) {
        const auto col = static_cast<lxw_col_t>(i);
        const ColumnDef& s = Def(columns[i]);
        x.worksheet_write_string(ws, 0, col, s.heading, heading);
        // Widths are in characters: a date takes ten, and longer headings such as "Scheduled
        // Overtime Hours" wrap within twelve, because the heading format wraps text.
        const double width = s.kind == ColumnDef::Text ? 24 : s.kind == ColumnDef::Date ? 11 : 12;
        x.worksheet_set_column(ws, col, col, width, nullptr);
    }
    x.worksheet_freeze_panes(ws, 1, 0);
    std::vector<double> totals(columns.size(), 0.0);
    // Rows count from 0 here and the heading has row 0. After the loop row is the totals row, and
    // its value is also the number Excel shows for the last data row.
    lxw_row_t row = 1;
    for (const PayrollRow& r : sheet.rows) {
        for (size_t i = 0; i < columns.size(); ++i) {
            const PayrollColumn c = columns[i];
            const auto col = static_cast<lxw_col_t>(i);
            switch (Def(c).kind) {
                case ColumnDef::Date:
                    if (r.week.isValid()) {
                        lxw_datetime at{r.week.year(), r.week.month(), r.week.day(), 0, 0, 0};
                        x.worksheet_write_datetime(ws, row, col, &at, date);
                    } else {
                        // A null format means the workbook's default one.
                        x.worksheet_write_string(ws, row, col, XlsxText(r.weekText).constData(), nullptr);
                    }
                    break;
                case ColumnDef::Text:
                    x.worksheet_write_string(ws, row, col, XlsxText(TextOf(r, c)).constData(), nullptr);
                    break;
                case ColumnDef::Money:
                    x.worksheet_write_number(ws, row, col, NumberOf(r, c), money);
                    break;
                case ColumnDef::Hours:
                    x.worksheet_write_number(ws, row, col, NumberOf(r, c), hours);
                    break;
            }
            totals[i] += NumberOf(r, c);
        }
        ++row;
    }
    const int label = LabelColumn(columns);
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnDef& s = Def(columns[i]);
        const auto col = static_cast<lxw_col_t>(i);
        if (static_cast<int>(i) == label) {
            x.worksheet_write_string(ws, row, col, "Total", totalText);
        } else if (s.summed) {
            const QByteArray letter = ColumnLetter(static_cast<int>(i));
            // With three data rows row is 4, so column K gets =SUM(K2:K4) in Excel's row 5.
            // Without data the totals sit in row 2, and a range from K2 to K1 would take in the
            // formula's own cell, so a plain =0 stands there.
            const QByteArray formula =
                row > 1 ? "=SUM(" + letter + "2:" + letter + QByteArray::number(row) + ")" : QByteArray("=0");
            // The sum is stored beside the formula, so a reader that does not recalculate shows it
            // instead of 0.
            x.worksheet_write_formula_num(ws, row, col, formula.constData(),
                                          s.kind == ColumnDef::Money ? totalMoney : totalHours, totals[i]);
        }
    }
    // Closing is what writes the file, and it also frees the workbook with its sheet and formats;
    // ws and the format pointers are dead from here on.
    if (const lxw_error closed = x.workbook_close(book); closed != LXW_NO_ERROR)
        return Error{QStringLiteral("Cannot make the workbook"), QString::fromUtf8(x.lxw_strerror(closed))};
    QFile made(QFile::decodeName(path));
    if (!made.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Cannot make the workbook"), made.errorString()};
    return made.readAll();
}

// The bytes are complete before path is touched, so a workbook that cannot be made leaves an
// existing file as it was. "pay.XLSX" becomes a workbook; a name with another ending, or none,
// gets CSV.
Result<int> WritePayroll(const PayrollSheet& sheet, const std::vector<PayrollColumn>& columns,
                         const QString& path) {
    QByteArray bytes;
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        Result<QByteArray> book = PayrollXlsx(sheet, columns);
        if (!book)
            return book.error();
        bytes = std::move(book).value();
    } else {
        bytes = PayrollCsv(sheet, columns).toUtf8();
    }
    if (Status saved = SaveWholeFile(path, bytes); !saved)
        return saved.error();
    // Employee rows alone, without the heading and totals rows.
    return static_cast<int>(sheet.rows.size());
}

QString PayrollExportedText(int rows, const QString& path) {
    // The path is filled in last, so a percent sign followed by a digit in a folder name is not
    // taken for a placeholder. The singular text has just %2, which arg fills as the lowest number
    // left.
    return (rows == 1 ? QStringLiteral("Exported 1 payroll row to %2")
                      : QStringLiteral("Exported %1 payroll rows to %2").arg(rows))
        .arg(QDir::toNativeSeparators(path));
}

// The chosen file is not opened here; whether it is a schedule shows when ReadPayrollWeeks reads
// it.
std::optional<QString> AskPayrollWeek(Context& ctx) {
    return ctx.prompts.openFile(FileDialogOptions{.title = QStringLiteral("Add Week"),
                                                  .filter = QStringLiteral("Schedule Files (*.sch)|*.sch"),
                                                  .defaultExt = QStringLiteral("sch"),
                                                  .fileName = {},
                                                  .folder = {}});
}

// The cheap refusals come first, then the file name, and the weeks are read once the user has
// settled on a target. Cancelling a dialog returns false without a message, a failure returns
// false with one.
bool ExportPayrollCommand(Context& ctx, const QStringList& weeks, const std::vector<PayrollColumn>& columns) {
    if (weeks.isEmpty()) {
        ctx.prompts.messageBox(QStringLiteral("Add the weeks to export first."), Msg::Exclamation);
        return false;
    }
    if (columns.empty()) {
        ctx.prompts.messageBox(QStringLiteral("Choose one column at least."), Msg::Exclamation);
        return false;
    }
    const auto path = ctx.prompts.saveFile(
        FileDialogOptions{.title = QStringLiteral("Export Payroll"),
                          .filter = QStringLiteral("CSV Files (*.csv)|*.csv|Excel Workbooks (*.xlsx)|*.xlsx"),
                          .defaultExt = QStringLiteral("csv"),
                          .fileName = QStringLiteral("payroll.csv"),
                          .folder = {}});
    if (!path)
        return false;
    // Anything but Yes leaves the file alone, and the second button is preselected, so a hasty
    // Enter does not overwrite.
    if (QFileInfo::exists(*path) &&
        ctx.prompts.messageBox(QStringLiteral("Overwrite Existing File?"),
                               Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2) != Msg::IdYes)
        return false;
    // Busy covers reading and writing and is lifted before the message boxes, which wait for the
    // user.
    ctx.status.setBusy(true);
    const Result<PayrollSheet> sheet = ReadPayrollWeeks(ctx.t, weeks);
    // A reading error is carried over into written, so one check below covers both steps, and
    // sheet may be read for its notes once written has succeeded.
    const Result<int> written = sheet ? WritePayroll(*sheet, columns, *path) : Result<int>(sheet.error());
    ctx.status.setBusy(false);
    if (!written) {
        ctx.prompts.messageBox(written.error().message(), Msg::Exclamation);
        return false;
    }
    // A choice that cannot be kept costs only its remembering.
    (void)RememberPayrollColumns(DatabaseFile(ctx), columns);
    QString text = PayrollExportedText(*written, *path);
    // Each note starts a line of its own in the message.
    for (const QString& note : sheet->notes)
        text += u'\r' + note;
    ctx.prompts.messageBox(text, Msg::OkOnly | Msg::Information);
    return true;
}

// Falls back to all columns when there is no database, the preference cannot be read, none is
// stored, or the stored keys no longer parse. The caller therefore gets a list that is not empty.
std::vector<PayrollColumn> RememberedPayrollColumns(const QString& databaseFile) {
    if (!databaseFile.isEmpty()) {
        const auto stored = ReadPreference(databaseFile, kColumnsPreference);
        // Two layers: the read can fail, and a read that succeeds can still find nothing stored.
        if (stored && stored->has_value()) {
            if (auto columns = PayrollColumnsOf(**stored))
                return std::move(columns).value();
        }
    }
    return AllPayrollColumns();
}

// Without a database there is nowhere to store the choice, and that counts as success.
Status RememberPayrollColumns(const QString& databaseFile, const std::vector<PayrollColumn>& columns) {
    if (databaseFile.isEmpty())
        return {};
    return WritePreference(databaseFile, kColumnsPreference, PayrollKeys(columns));
}

}  // namespace qv
