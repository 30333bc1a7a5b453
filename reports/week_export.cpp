/*
 * Turns the open week into an aligned text table, a CSV file and one iCalendar file per employee.
 * The text table uses only what the grid shows; the CSV takes its layout and texts from the grid
 * but its hours, wages, pay and summary from the tables; the calendars use the tables alone. The
 * two export commands ask for a target, pass it to a Write function and then show either its error
 * or its counts. The Write functions show no dialogs, so they work without a Context. Calendars
 * are built one at a time and handed to a callback, which decides where the bytes go.
 */
#include "reports/week_export.h"

#include "model/employee_record.h"
#include "model/format.h"
#include "model/number_text.h"
#include "model/save_file.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace qv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The index serves two lookups that must agree: the grid's own summary texts and the values array
// in BuildCsv. A reordering in one place has to be made in the other.
struct SummaryField {
    const char* label;
    int index;
};
constexpr SummaryField kSummary[] = {{"Budget:", 0}, {"Actual:", 1}, {"Variance:", 2}};

// The export writes the grid's columns up to the last with a heading: the
// days, then the numbers it takes from the tables, then the terms.
constexpr int kLastGridCol = ScheduleGrid::kSchedTypeCol;

// Quotes a field only when a comma, quote or line break would otherwise split it. Inner quotes are
// doubled before the outer pair is added, since the outer pair must stay single: a "b", c becomes
// "a ""b"", c".
QString CsvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvLine(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << CsvField(f);
    return out.join(u',') + kCrLf;
}

// A stored text with its control characters (a NUL, a tab, a line break read
// from a damaged file) and line separators as blanks: neither a CSV cell nor
// an iCalendar text may hold them raw.
QString WithoutControls(const QString& text) {
    QString clean = text;
    for (QChar& c : clean) {
        const QChar::Category kind = c.category();
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line ||
            kind == QChar::Separator_Paragraph)
            c = u' ';
    }
    return clean;
}

// A text as a spreadsheet must take it: no control characters, and a text
// that would start a formula kept as text by the leading apostrophe
// spreadsheets know, so that a name can never run as one.
QString TextCell(const QString& text) {
    // Control characters become blanks first so that the trim also removes them at the ends.
    // Otherwise a leading tab could hide an equals sign from the test of the first character. A
    // text of -5 also gets the apostrophe, so numbers meant to be added go through MoneyCell
    // instead.
    QString clean = WithoutControls(text).trimmed();
    if (!clean.isEmpty() && QStringView(u"=+-@").contains(clean.front()))
        clean.prepend(u'\'');
    return clean;
}

// Money as a spreadsheet adds it: two decimals after a dot, a minus sign.
QString MoneyCell(double amount) {
    const QString text = QString::number(amount, 'f', 2);
    // A small negative amount such as -0.004 rounds to "-0.00"; it is written without the sign so
    // that zero has one form.
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

// Frees a component together with everything added to it. Whatever has been passed to an
// icalcomponent_add call belongs to its parent and must not get a Component of its own.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// A local time: floating, with the TZID parameter (where there is a zone)
// saying which zone it is read in; in UTC it is written as such.
icaltimetype LocalTime(const QDateTime& at, bool utc) {
    icaltimetype t = icaltime_null_time();
    if (utc)
        t.zone = icaltimezone_get_utc_timezone();
    t.year = at.date().year();
    t.month = at.date().month();
    t.day = at.date().day();
    t.hour = at.time().hour();
    t.minute = at.time().minute();
    t.is_date = 0;
    return t;
}

// Returns the same property it was given, so the call can sit inside icalcomponent_add_property.
// An empty tzid leaves the time floating, or in UTC if LocalTime marked it so.
icalproperty* WithZone(icalproperty* p, const QByteArray& tzid) {
    if (!tzid.isEmpty())
        icalproperty_add_parameter(p, icalparameter_new_tzid(tzid.constData()));
    return p;
}

// The zone's VTIMEZONE under the plain IANA name, or nothing when the zone
// is unknown (or UTC, which needs none).
Component TimeZoneComponent(const QByteArray& tzid) {
    if (tzid.isEmpty())
        return nullptr;
    icaltimezone* zone = icaltimezone_get_builtin_timezone(tzid.constData());
    if (!zone)
        return nullptr;
    icalcomponent* vtz = icaltimezone_get_component(zone);
    if (!vtz)
        return nullptr;
    // The component from libical belongs to its built-in zone table, so the name is changed on a
    // copy. The TZID must equal the one WithZone puts on the event times, because a calendar
    // program matches the two by that text.
    Component copy(icalcomponent_new_clone(vtz));
    if (icalproperty* id = icalcomponent_get_first_property(copy.get(), ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(id, tzid.constData());
    return copy;
}

// Compares exactly, including case. A name not listed here is treated as an ordinary zone and
// looked up by TimeZoneComponent.
bool IsUtc(const QString& zone) {
    for (const char* name :
         {"UTC", "Etc/UTC", "Etc/GMT", "GMT", "Etc/Universal", "Universal", "Etc/Zulu", "Zulu"}) {
        if (zone == QLatin1String(name))
            return true;
    }
    return false;
}

// Keeps ASCII letters and digits and turns each run of other characters into one underscore, with
// none at either end: "O'Neil  Jr." becomes "O_Neil_Jr". Letters outside ASCII count as other
// characters, so a name written wholly in them comes back empty.
QString Sanitized(const QString& text) {
    QString out;
    for (const QChar c : text.trimmed()) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else if (!out.isEmpty() && !out.endsWith(u'_'))
            out += u'_';
    }
    while (out.endsWith(u'_'))
        out.chop(1);
    return out;
}

struct CsvWeek {
    QString text;
    int employees = 0;
};

// Builds the whole file in memory, one line per grid row, then a blank line and the payroll
// summary. The employee count is gathered in the same pass and is used for the message after the
// export.
CsvWeek BuildCsv(const Tables& t, const ScheduleGrid& grid) {
    int lastRow = -1;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // The test on lastRow ends a row's scan at its first text. Blank rows below the last text
        // are dropped, while blank rows between texts are kept.
        for (int c = 0; c < ScheduleGrid::kColumns && lastRow < r; ++c) {
            if (!grid.text(r, c).trimmed().isEmpty())
                lastRow = r;
        }
    }
    const int weekRows = static_cast<int>(
        std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(), t.EmpHours.size()}));

    CsvWeek week;
    double actual = 0;
    QStringList fields;
    for (int r = 0; r <= lastRow; ++r) {
        // Grid rows and table rows differ by the heading rows: with FirstEmpRow at 2, grid row 5
        // is SchedEmp[3]. Rows above give a negative index, and rows past the week's employees
        // fail the upper bound; both are written as the grid shows them.
        const int e = r - t.FirstEmpRow;
        const bool employeeRow = e >= 0 && e < weekRows;
        fields.clear();
        QStringList away;
        for (int c = 0; c <= kLastGridCol; ++c) {
            const QString& shown = grid.text(r, c);
            if (employeeRow && c >= ScheduleGrid::kFirstDayCol && c <= ScheduleGrid::kLastDayCol &&
                shown == kUnavailableMark) {
                // The mark is moved out of the day's cell into the extra last column, which lists
                // the headings of such days. The empty field must still be added, or the later
                // columns of this row would shift left.
                away << GridHeading(c);
                fields << QString();
            } else if (!employeeRow || c < ScheduleGrid::kHoursCol || c > ScheduleGrid::kPayCol) {
                fields << TextCell(shown);
            } else {
                // Hours, wage and pay come from the tables so that the cells hold plain numbers
                // whatever form the grid shows. The branches below rely on no other column
                // standing between hours and pay, since the last one takes whatever is left as
                // pay.
                const EmployeeRecord& emp = t.SchedEmp[static_cast<size_t>(e)];
                const float hours = t.EmpHours[static_cast<size_t>(e)];
                if (c == ScheduleGrid::kHoursCol) {
                    fields << PlainSingle(hours);
                } else if (c == ScheduleGrid::kWageCol) {
                    // A row whose employee is gone has no terms, as in the grid.
                    fields << (IsNoEmployee(emp) ? QString() : MoneyCell(emp.wage));
                } else {
                    const double pay = Pay(hours, emp);
                    // The total behind "Actual" and "Variance" grows as the pay cells are written,
                    // so the summary can only be built after this loop.
                    actual += pay;
                    fields << MoneyCell(pay);
                }
            }
        }
        // The first row carries the headings, so it gets the heading of the extra column instead
        // of a list of days.
        if (r == 0)
            fields << QStringLiteral("Not Available");
        else
            fields << away.join(QStringLiteral(", "));
        if (employeeRow && !IsNoEmployee(t.SchedEmp[static_cast<size_t>(e)]))
            ++week.employees;
        week.text += CsvLine(fields);
    }

    const auto dept = static_cast<size_t>(std::max<int>(t.SchedDept, 0));
    // The clamped index only makes the cast valid; the test on SchedDept itself keeps a negative
    // department from taking the first one's budget. Without a matching budget the figure is 0 and
    // the variance equals the actual pay.
    const double budget = t.SchedDept >= 0 && dept < t.DeptBudgets.size() ? t.DeptBudgets[dept] : 0.0;
    // Variance is positive when the week costs more than planned: budget 1000 and actual 1040.5
    // give 40.50.
    const double values[] = {budget, actual, actual - budget};
    QStringList summary;
    for (const SummaryField& f : kSummary)
        summary << QString::fromLatin1(f.label).chopped(1) << MoneyCell(values[f.index]);
    week.text += kCrLf + CsvLine(summary);
    return week;
}

}  // namespace

// Cuts the grid to the rectangle that holds text. Every row returned has the same number of
// fields, blank ones included, and a grid without text gives no rows. The scan has to visit every
// cell because the last column may be set by any row.
std::vector<QStringList> GridRows(const ScheduleGrid& grid) {
    int lastRow = -1;
    int lastCol = -1;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < ScheduleGrid::kColumns; ++c) {
            if (!grid.text(r, c).trimmed().isEmpty()) {
                lastRow = r;
                lastCol = std::max(lastCol, c);
            }
        }
    }
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(lastRow + 1));
    for (int r = 0; r <= lastRow; ++r) {
        QStringList row;
        row.reserve(lastCol + 1);
        for (int c = 0; c <= lastCol; ++c)
            row << grid.text(r, c).trimmed();
        rows.push_back(std::move(row));
    }
    return rows;
}

QString SummaryLine(const ScheduleGrid& grid) {
    QString line = QStringLiteral("Payroll:");
    for (const SummaryField& f : kSummary)
        line += QStringLiteral("  ") + QLatin1String(f.label) + u' ' + grid.summary(f.index);
    return line;
}

// Needs two passes, because a column's width is known only after all rows are measured. Each field
// is padded to the widest text of its column plus two blanks: a widest text of 5 characters makes
// a column of 7. The columns line up only in a fixed-width font.
QString WeekAsText(const ScheduleGrid& grid) {
    const std::vector<QStringList> rows = GridRows(grid);
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows) {
        widths.resize(std::max(widths.size(), static_cast<size_t>(row.size())));
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], row[c].size());
    }
    QString out;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += row[c].leftJustified(widths[static_cast<size_t>(c)] + 2);
        // Trailing blanks would only make the lines longer.
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }
    return out + SummaryLine(grid) + u'\n';
}

QString CsvTextCell(const QString& text) {
    return TextCell(text);
}

QString CsvMoneyCell(double amount) {
    return MoneyCell(amount);
}

QString CsvRow(const QStringList& fields) {
    return CsvLine(fields);
}

QString WeekAsCsv(const Tables& t, const ScheduleGrid& grid) {
    return BuildCsv(t, grid).text;
}

// Returns the number of employees written, or the error from saving. It replaces no question to
// the user: asking before overwriting is left to the caller.
Result<int> WriteWeekCsv(const Tables& t, const ScheduleGrid& grid, const QString& path) {
    const CsvWeek week = BuildCsv(t, grid);
    if (Status saved = SaveWholeFile(path, week.text.toUtf8()); !saved)
        return saved.error();
    return week.employees;
}

QString CsvExportedText(int employees, const QString& path) {
    return QStringLiteral("Exported %1 %2 to %3")
        .arg(employees)
        .arg(employees == 1 ? QStringLiteral("employee") : QStringLiteral("employees"))
        .arg(QDir::toNativeSeparators(path));
}

void ExportWeekCsv(Context& ctx) {
    // The suggested name follows the open schedule file without its last extension; a week that
    // has no file yet is offered as week.csv.
    const QString base = QFileInfo(ctx.t.SchedFile).completeBaseName();
    FileDialogOptions options{.title = QStringLiteral("Export to CSV"),
                              .filter = QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*.*)|*.*"),
                              .defaultExt = QStringLiteral("csv"),
                              .fileName = (ctx.t.HasFile && !base.isEmpty() ? base : QStringLiteral("week")) +
                                          QStringLiteral(".csv"),
                              .folder = {}};
    const auto path = ctx.prompts.saveFile(options);
    if (!path)
        return;
    // Only a clear Yes goes on; No, Cancel and closing the box all end the export with the file
    // untouched. The second button, No, is the default.
    if (QFileInfo::exists(*path) &&
        ctx.prompts.messageBox(QStringLiteral("Overwrite Existing File?"),
                               Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2) != Msg::IdYes)
        return;
    const Result<int> written = WriteWeekCsv(ctx.t, ctx.grid, *path);
    if (!written) {
        ShowError(ctx.prompts, written.error());
        return;
    }
    ctx.prompts.messageBox(CsvExportedText(*written, *path), Msg::OkOnly | Msg::Information);
}

void ExportWeekCalendars(Context& ctx) {
    const auto folder = ctx.prompts.chooseFolder(
        FileDialogOptions{.title = QStringLiteral("Export to iCalendar: choose a folder"),
                          .filter = {},
                          .defaultExt = {},
                          .fileName = {},
                          .folder = {}});
    if (!folder)
        return;
    // The shift times are read in the zone of this computer, whose IANA name goes into the files.
    const auto written = WriteWeekCalendars(ctx.t, *folder, QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    if (!written) {
        ShowError(ctx.prompts, written.error());
        return;
    }
    ctx.prompts.messageBox(QStringLiteral("Wrote %1 calendar files with %2 shifts to %3.")
                               .arg(written->files)
                               .arg(written->events)
                               .arg(QDir::toNativeSeparators(*folder)),
                           Msg::OkOnly | Msg::Information);
}

// The id comes first, so a name is produced even when both name parts are empty after cleaning: id
// 12 alone gives 12.ics. ForEachWeekCalendar relies on the four-character ending when it numbers
// duplicates.
QString CalendarFileName(int empId, const QString& lastName, const QString& firstName) {
    QString name = QString::number(empId);
    for (const QString& part : {lastName, firstName}) {
        const QString clean = Sanitized(part);
        if (!clean.isEmpty())
            name += u'-' + clean;
    }
    return name + QStringLiteral(".ics");
}

// Builds a calendar for each row that names an employee, even one without shifts, and calls take
// before starting the next. The first failure from take ends the run and is returned; calendars
// already handed over are not taken back.
Status ForEachWeekCalendar(const Tables& t, const QString& timeZoneId,
                           const std::function<Status(const EmployeeCalendar&)>& take) {
    const QDate first = WeekStartDate(t.WeekStart);
    if (!first.isValid())
        return Error{
            QStringLiteral("The week has no starting date that can be read: \"%1\"").arg(t.WeekStart), {}};

    const bool utc = IsUtc(timeZoneId);
    const QByteArray tzid = utc ? QByteArray() : timeZoneId.toUtf8();
    const Component zone = TimeZoneComponent(tzid);
    // When libical does not know the zone, the name is dropped from the event times too. A TZID
    // without its VTIMEZONE would point at nothing, so the times are written as floating ones.
    const QByteArray usedZone = zone ? tzid : QByteArray();
    const auto dept = static_cast<size_t>(std::max<int>(t.SchedDept, 0));
    const QString deptName = dept < t.DeptNames.size() ? t.DeptNames[dept] : QString();
    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());

    // Two rows of one id (a week put together by hand) must not share a file,
    // nor two names that differ in case only, on a drive that ignores it.
    QSet<QString> taken;
    const size_t rows =
        std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(), t.Sched.size()});
    for (size_t e = 0; e < rows; ++e) {
        const EmployeeRecord& emp = t.SchedEmp[e];
        if (IsNoEmployee(emp))
            continue;
        Component cal(icalcomponent_new_vcalendar());
        icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Quorvant//Quorvant//EN"));
        icalcomponent_add_property(cal.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
        // Adding a component gives it to the calendar, so each calendar needs its own clone of the
        // zone.
        if (zone)
            icalcomponent_add_component(cal.get(), icalcomponent_new_clone(zone.get()));
        EmployeeCalendar out;
        out.row = e;
        for (int d = 0; d < 7; ++d) {
            const ShiftCell& cell = t.Sched[e][static_cast<size_t>(d)];
            if (cell.flag != kTrue || cell.end <= cell.start || cell.start < 0 || cell.end > 48)
                continue;
            const QDate day = first.addDays(d);
            const QDateTime midnight(day, QTime(0, 0));
            icalcomponent* ev = icalcomponent_new_vevent();
            // Built from date, employee id and department and not from the time of the shift.
            // Exporting the week again after a shift has moved yields the same UID, by which a
            // calendar program can recognise the event.
            const QByteArray uid = QStringLiteral("shift-%1-%2-%3@quorvant")
                                       .arg(day.toString(QStringLiteral("yyyyMMdd")))
                                       .arg(emp.empId)
                                       .arg(dept)
                                       .toUtf8();
            icalcomponent_add_property(ev, icalproperty_new_uid(uid.constData()));
            icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
            // Slots are half hours from midnight, 1800 seconds each: slot 18 is 9:00. An end slot
            // of 48 comes out as 0:00 of the following day, with the date carried over by addSecs.
            icalcomponent_add_property(
                ev, WithZone(icalproperty_new_dtstart(LocalTime(midnight.addSecs(cell.start * 1800), utc)),
                             usedZone));
            icalcomponent_add_property(
                ev, WithZone(icalproperty_new_dtend(LocalTime(midnight.addSecs(cell.end * 1800), utc)),
                             usedZone));
            const QString summary =
                (deptName.isEmpty() ? QStringLiteral("Shift") : WithoutControls(deptName)) +
                QStringLiteral(": ") + ShiftText(t.TimeLabel, cell.start, cell.end);
            icalcomponent_add_property(ev, icalproperty_new_summary(summary.toUtf8().constData()));
            // From here the calendar owns the event. Until this call it is a bare pointer, so a
            // return placed earlier in the loop body would leak it.
            icalcomponent_add_component(cal.get(), ev);
            ++out.events;
        }
        char* text = icalcomponent_as_ical_string_r(cal.get());
        // The _r form of the libical call returns memory that the caller must free, so the bytes
        // are copied first.
        out.bytes = QByteArray(text);
        free(text);
        const QString name = CalendarFileName(emp.empId, emp.lastName.text(), emp.firstName.text());
        out.fileName = name;
        // Each number is put on the original name, not on the last attempt: after 7-Doe-Jo.ics
        // come 7-Doe-Jo-2.ics and 7-Doe-Jo-3.ics. The chop takes off ".ics".
        for (int n = 2; taken.contains(out.fileName.toCaseFolded()); ++n)
            out.fileName = name.chopped(4) + QStringLiteral("-%1.ics").arg(n);
        taken.insert(out.fileName.toCaseFolded());
        if (Status took = take(out); !took)
            return took;
    }
    return {};
}

Result<CalendarFiles> WriteWeekCalendars(const Tables& t, const QString& folder, const QString& timeZoneId) {
    // Checked here as well as in ForEachWeekCalendar, so that a week without a readable date fails
    // before a folder is made.
    if (!WeekStartDate(t.WeekStart).isValid())
        return Error{
            QStringLiteral("The week has no starting date that can be read: \"%1\"").arg(t.WeekStart), {}};
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("Cannot make the folder %1").arg(folder), {}};
    CalendarFiles written;
    const Status done = ForEachWeekCalendar(t, timeZoneId, [&](const EmployeeCalendar& cal) -> Status {
        if (Status saved = SaveWholeFile(QDir(folder).filePath(cal.fileName), cal.bytes); !saved)
            return saved;
        // Counted only after the save succeeded. On an error the counts are discarded, while files
        // saved before it stay in the folder.
        ++written.files;
        written.events += cal.events;
        return {};
    });
    if (!done)
        return done.error();
    return written;
}

}  // namespace qv
