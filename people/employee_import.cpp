/*
 * Turns the rows of a parsed CSV file into employee records and appends them to the employee file.
 * A mapping from fields to columns is guessed from the headings and may be adjusted by text;
 * CheckImport then converts each row over a default employee and sorts the rows into records and
 * problems without changing anything stored. ImportEmployees takes that result, gives out ids
 * under the data lock and writes records and counts in one commit before the tables in memory
 * follow. ImportCommand wraps it with messages for the user. The field table drives nearly every
 * step, so its order and its texts matter.
 */
#include "people/employee_import.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/number_text.h"
#include "model/stored_text.h"
#include "model/tables.h"
#include "people/employees.h"
#include "people/week_rows.h"
#include "program/context.h"
#include "program/data_commit.h"
#include "program/data_lock.h"
#include "program/prompts.h"
#include "program/status_panel.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace qv {

namespace {

// One importable field: name is shown to the user, key is what a mapping text uses. Keys and
// aliases are compared with Normalized text without being normalized themselves, so they have to
// be written in lower case letters and digits.
struct FieldDef {
    ImportField field;
    const char* name;
    const char* key;
    // Headings that name it, as Normalized gives them.
    std::vector<const char*> aliases;
};

// The entries must stand in the order of ImportField, because Def uses the enum value as the
// index. Within an entry the aliases run from the surest to the vaguest, which GuessMapping uses
// as a ranking.
const std::vector<FieldDef>& Fields() {
    static const std::vector<FieldDef> fields = {
        {ImportField::LastName, "Last Name", "last", {"lastname", "last", "surname", "familyname", "name"}},
        {ImportField::FirstName, "First Name", "first", {"firstname", "first", "givenname", "forename"}},
        {ImportField::MiddleInitial,
         "M.I.",
         "mi",
         {"mi", "middleinitial", "middle", "initial", "middlename"}},
        {ImportField::SocialSecurity,
         "Soc. Sec. #",
         "ssn",
         {"socsec", "ssn", "socialsecurity", "socialsecuritynumber", "socialsecurityno", "socsecno"}},
        {ImportField::Address, "Address", "address", {"address", "street", "streetaddress", "address1"}},
        {ImportField::IdNumber,
         "I. D. #",
         "id",
         {"id", "idnumber", "idno", "employeeid", "employeenumber", "employeeno", "empid", "empno", "badge",
          "staffid", "payrollid"}},
        {ImportField::City, "City", "city", {"city", "town"}},
        {ImportField::State, "State", "state", {"state", "st", "province", "region"}},
        {ImportField::Zip, "Zip", "zip", {"zip", "zipcode", "postcode", "postalcode", "postal"}},
        {ImportField::Phone,
         "Phone",
         "phone",
         {"phone", "telephone", "phonenumber", "tel", "mobile", "cell"}},
        {ImportField::BirthDate,
         "Birth Date",
         "birth",
         {"birthdate", "birth", "dateofbirth", "dob", "birthday"}},
        {ImportField::HireDate, "Hire Date", "hire", {"hiredate", "hire", "hired", "startdate", "datehired"}},
        {ImportField::Wage, "Wage", "wage", {"wage", "payrate", "rate", "hourlyrate", "salary", "pay"}},
        {ImportField::EmployeeType,
         "Emp. Type",
         "type",
         {"emptype", "employeetype", "type", "fullpart", "fulltimeparttime", "status"}},
        {ImportField::PayType, "Pay Type", "paytype", {"paytype", "paybasis", "paymethod"}},
        {ImportField::Department,
         "Primary Department",
         "department",
         {"primarydepartment", "department", "dept", "primarydept"}},
        {ImportField::AutoSchedule,
         "Automatic Scheduling",
         "auto",
         {"automaticscheduling", "autoschedule", "auto", "autoscheduling", "schedtype"}},
        {ImportField::MinWeekHours,
         "Min. Hours/Week",
         "minweek",
         {"minhoursweek", "minweekhours", "minhours"}},
        {ImportField::MaxWeekHours,
         "Max. Hours/Week",
         "maxweek",
         {"maxhoursweek", "maxweekhours", "maxhours"}},
        {ImportField::MinDayHours, "Min. Hours/Day", "minday", {"minhoursday", "mindayhours"}},
        {ImportField::MaxDayHours, "Max. Hours/Day", "maxday", {"maxhoursday", "maxdayhours"}},
        {ImportField::MaxDays, "Max. Days/Week", "maxdays", {"maxdaysweek", "maxdays"}},
        {ImportField::SundayAvail, "Sunday", "sun", {"sunday", "sun", "sundayavailability"}},
        {ImportField::MondayAvail, "Monday", "mon", {"monday", "mon", "mondayavailability"}},
        {ImportField::TuesdayAvail, "Tuesday", "tue", {"tuesday", "tue", "tuesdayavailability"}},
        {ImportField::WednesdayAvail, "Wednesday", "wed", {"wednesday", "wed", "wednesdayavailability"}},
        {ImportField::ThursdayAvail, "Thursday", "thu", {"thursday", "thu", "thursdayavailability"}},
        {ImportField::FridayAvail, "Friday", "fri", {"friday", "fri", "fridayavailability"}},
        {ImportField::SaturdayAvail, "Saturday", "sat", {"saturday", "sat", "saturdayavailability"}},
    };
    return fields;
}

// No search and no range check: an entry out of order would silently give another field's name and
// key.
const FieldDef& Def(ImportField f) {
    return Fields()[static_cast<size_t>(f)];
}

// A heading as its letters and digits in lower case, "#" read as "no":
// "Soc. Sec. #" and "soc sec no" read alike.
QString Normalized(const QString& heading) {
    // "I. D. #" becomes "idno" and "Hours/Week" becomes "hoursweek". A heading of nothing but
    // punctuation becomes empty and matches no alias.
    QString out;
    for (const QChar c : heading.toCaseFolded()) {
        if (c.isLetterOrNumber())
            out += c;
        else if (c == u'#')
            out += QLatin1String("no");
    }
    return out;
}

// The fixed text field a field fills, or null for the others.
template <class F>
void WithText(EmployeeRecord& r, ImportField f, F&& use) {
    // The text fields have different types because their widths differ, so use is a generic
    // callable that is compiled for each of them. For a field without a text member it is not
    // called at all.
    switch (f) {
        case ImportField::LastName:
            use(r.lastName);
            break;
        case ImportField::FirstName:
            use(r.firstName);
            break;
        case ImportField::MiddleInitial:
            use(r.middleInitial);
            break;
        case ImportField::SocialSecurity:
            use(r.socialSecurity);
            break;
        case ImportField::Address:
            use(r.address);
            break;
        case ImportField::IdNumber:
            use(r.idNumber);
            break;
        case ImportField::City:
            use(r.city);
            break;
        case ImportField::State:
            use(r.state);
            break;
        case ImportField::Zip:
            use(r.zip);
            break;
        case ImportField::Phone:
            use(r.phone);
            break;
        case ImportField::BirthDate:
            use(r.birthDate);
            break;
        case ImportField::HireDate:
            use(r.hireDate);
            break;
        default:
            break;
    }
}

// Relies on the enum keeping the text fields up to HireDate together. The two dates are stored as
// text too, but are left out here because they must pass through ParseDate first.
bool IsText(ImportField f) {
    return f <= ImportField::HireDate && f != ImportField::BirthDate && f != ImportField::HireDate;
}

// An amount as spreadsheets of any region write it: currency signs and
// blanks around it, group separators, a decimal point or comma. A comma
// followed by exactly three digits, and no point, separates groups.
std::optional<double> ParseAmount(QString text) {
    // Removed wherever they stand, not just at the ends, so blanks between groups go as well: "1
    // 234,50 €" becomes "1234,50".
    static const QRegularExpression kSigns(QStringLiteral("[\\s\\x{00A0}\\x{202F}$€£¥]"));
    text.remove(kSigns);
    if (text.isEmpty())
        return std::nullopt;
    // Letters, exponents and a plus sign are refused here, so "1e3" is no amount. The second form
    // lets ".5" and ",5" through; a minus sign may lead either.
    static const QRegularExpression kForm(QStringLiteral("^-?[0-9][0-9.,']*$|^-?[.,][0-9]+$"));
    if (!kForm.match(text).hasMatch())
        return std::nullopt;
    text.remove(u'\'');
    const qsizetype point = text.lastIndexOf(u'.');
    const qsizetype comma = text.lastIndexOf(u',');
    QChar decimal = u'.';
    if (comma >= 0 && point < 0) {
        // "1,234" and "1,234,567" are groups, while "12,5" and "12,50" have a decimal comma. A
        // null decimal marks a number without a fraction.
        const bool grouped = text.count(u',') > 1 || text.size() - comma - 1 == 3;
        decimal = grouped ? QChar(u'\0') : QChar(u',');
    } else if (comma > point) {
        // With both signs present the later one is the decimal sign: "1.234,56" has a decimal
        // comma, "1,234.56" a decimal point.
        decimal = u',';
    }
    const QChar group = decimal == u',' ? QChar(u'.') : QChar(u',');
    const qsizetype at = decimal.isNull() ? -1 : text.lastIndexOf(decimal);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == at)
            plain += u'.';
        else if (c == group || c == u'.' || c == u',')
            continue;
        else
            plain += c;
    }
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A date as MM/DD/YY, the form the program writes dates in: from month/day/
// year with slashes or dashes, year-month-day, or day.month.year.
std::optional<QString> ParseDate(const QString& text) {
    // The back reference asks for the same separator twice, so "3/4-2020" is no date.
    static const QRegularExpression kParts(QStringLiteral("^(\\d{1,4})([/.-])(\\d{1,2})\\2(\\d{1,4})$"));
    const auto m = kParts.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int a = m.captured(1).toInt();
    int b = m.captured(3).toInt();
    int c = m.captured(4).toInt();
    const QChar sep = m.captured(2).front();
    int year = 0;
    int month = 0;
    int day = 0;
    // The order of the parts follows from the shape: "2024-03-05" starts with the year, "5.3.2024"
    // is the 5th of March, and "5/3/2024" is the 3rd of May.
    if (m.captured(1).size() == 4) {
        year = a, month = b, day = c;
    } else if (sep == u'.') {
        day = a, month = b, year = c;
    } else {
        month = a, day = b, year = c;
    }
    // Refuses lengths the pattern lets through but no form has: a year of three digits, more than
    // two digits for the day after a leading year, or more than two for the first part otherwise.
    if (m.captured(4).size() == 3 || (m.captured(1).size() == 4 && m.captured(4).size() > 2) ||
        (m.captured(1).size() != 4 && m.captured(1).size() > 2))
        return std::nullopt;
    if (year < 100) {
        // Two digits: the century the date lies in when it is not in the future.
        const int now = QDate::currentDate().year();
        // Starts in the 1900s and moves up while the year is not past the current one: if that is
        // 2030, 30 becomes 2030 and 31 becomes 1931. The year matters for the check of 29 February
        // below, though the stored text keeps two digits.
        year += 1900;
        while (year + 100 <= now)
            year += 100;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date.toString(QStringLiteral("MM/dd/yy"));
}

// A time of day as a slot: "9:00a", "9am", "12:30p", "17:30", "24:00". Only
// the hour and the half hour are slots.
std::optional<int> ParseSlot(const QString& text) {
    // The minutes and the a or p are optional, so "9", "9am", "9:00 a.m." and "9.30p" all match.
    // Hours out of range are sorted out below.
    static const QRegularExpression kTime(
        QStringLiteral("^(\\d{1,2})(?:[:.](\\d{2}))?\\s*([ap])?\\.?m?\\.?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = kTime.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.capturedLength(2) > 0 ? m.captured(2).toInt() : 0;
    if (minute != 0 && minute != 30)
        return std::nullopt;
    if (m.capturedLength(3) > 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        const bool pm = m.captured(3).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
        // The remainder turns 12 into 0 before the afternoon is added, so "12a" is hour 0 and
        // "12:30p" is hour 12.
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (hour > 24 || (hour == 24 && minute != 0)) {
        return std::nullopt;
    }
    // Two slots to the hour: "9:00a" is 18, "12:30p" is 25, "17:30" is 35 and "24:00" is 48.
    return hour * 2 + minute / 30;
}

// A day's availability: a From and a To slot, or unavailable.
std::optional<DayAvailability> ParseDayAvailability(const QString& text, DayAvailability unavailable) {
    // The words for a day off are looked for first, since they hold no times. The hours of the
    // unavailable argument are kept for such a day, so that it still has a From and a To.
    const QString n = Normalized(text);
    for (const char* off : {"off", "no", "none", "unavailable", "notavailable"}) {
        if (n == QLatin1String(off))
            return DayAvailability{kFalse, unavailable.from, unavailable.to};
    }
    // The search starts at the second character, so a cell that begins with a dash has no From
    // part and is refused unless another dash follows.
    const qsizetype dash = text.indexOf(u'-', 1);
    if (dash < 0)
        return std::nullopt;
    const auto from = ParseSlot(text.left(dash));
    auto to = ParseSlot(text.mid(dash + 1));
    if (!from || !to)
        return std::nullopt;
    // Midnight ends a day as well as it starts one.
    if (*to == 0)
        to = 48;
    // A span has to end later on the same day. "9:00a-5:00p" gives 18 to 34 and "10p-12a" gives 44
    // to 48, but "10p-6a" would be 44 to 12 and is refused.
    if (*to <= *from)
        return std::nullopt;
    return DayAvailability{kTrue, static_cast<std::int16_t>(*from), static_cast<std::int16_t>(*to)};
}

// An unknown word gives no value rather than false, so that the caller can report it instead of
// quietly switching the setting off.
std::optional<bool> ParseYesNo(const QString& text) {
    const QString n = Normalized(text);
    for (const char* yes : {"yes", "y", "true", "1", "auto", "automatic", "on", "x"}) {
        if (n == QLatin1String(yes))
            return true;
    }
    for (const char* no : {"no", "n", "false", "0", "manual", "off"}) {
        if (n == QLatin1String(no))
            return false;
    }
    return std::nullopt;
}

struct Choice {
    const char* word;
    int value;
};

// The words are compared with the Normalized text, so "Full-Time" and "full time" both meet
// "fulltime". The word has to match as a whole; no prefix is accepted.
std::optional<int> ParseChoice(const QString& text, std::initializer_list<Choice> choices) {
    const QString n = Normalized(text);
    for (const Choice& c : choices) {
        if (n == QLatin1String(c.word))
            return c.value;
    }
    return std::nullopt;
}

// The largest value a limit may have, in hours of a week or a day, or in days of a week. A field
// listed in kLimits needs a case in LimitField too, because CheckImport uses the pointer without
// testing it.
struct Limit {
    ImportField field;
    int most;
};
constexpr Limit kLimits[] = {{ImportField::MinWeekHours, 168},
                             {ImportField::MaxWeekHours, 168},
                             {ImportField::MinDayHours, 24},
                             {ImportField::MaxDayHours, 24},
                             {ImportField::MaxDays, 7}};

std::int16_t* LimitField(EmployeeRecord& r, ImportField f) {
    switch (f) {
        case ImportField::MinWeekHours:
            return &r.minWeekHours;
        case ImportField::MaxWeekHours:
            return &r.maxWeekHours;
        case ImportField::MinDayHours:
            return &r.minDayHours;
        case ImportField::MaxDayHours:
            return &r.maxDayHours;
        case ImportField::MaxDays:
            return &r.maxDays;
        default:
            return nullptr;
    }
}

// Social Security numbers compare by their digits, ID numbers as written
// without regard to case.
QString SsnKey(const QString& text) {
    // "123-45-6789" and "123456789" give the same key. A text without any digit keeps its own
    // wording as the key; otherwise all such texts would share an empty one and count as
    // duplicates.
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits.isEmpty() ? text.trimmed().toCaseFolded() : digits;
}

// Punctuation stays significant here: "A-7" equals "a-7" but not "A7".
QString IdKey(const QString& text) {
    return text.trimmed().toCaseFolded();
}

// Tabs and line breaks count as control characters. A quoted CSV field can carry them inside,
// where trimming the cell does not reach.
bool HasControl(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

}  // namespace

QString ImportFieldName(ImportField field) {
    return QLatin1String(Def(field).name);
}

QString ImportFieldKey(ImportField field) {
    return QLatin1String(Def(field).key);
}

// Takes the key or the displayed name, so "ssn" and "Soc. Sec. #" both work. The aliases are for
// headings and are not accepted here.
std::optional<ImportField> ImportFieldOfKey(const QString& key) {
    const QString n = Normalized(key);
    for (const FieldDef& s : Fields()) {
        if (n == QLatin1String(s.key) || n == Normalized(QLatin1String(s.name)))
            return s.field;
    }
    return std::nullopt;
}

// Gives each column to at most one field and each field at most one column; what finds no match
// stays at -1. Headings must equal an alias after Normalized, so a heading that merely contains
// one is left to the user.
ImportMapping GuessMapping(const QStringList& header) {
    ImportMapping mapping;
    std::vector<bool> taken(static_cast<size_t>(header.size()), false);
    std::vector<QString> normalized;
    normalized.reserve(taken.size());
    for (const QString& h : header)
        normalized.push_back(Normalized(h));
    // Fields in their order take the first column named by their first
    // alias, then by the next, so that "Last Name" wins over a bare "Name".
    for (size_t alias = 0; alias < 12; ++alias) {
        for (const FieldDef& s : Fields()) {
            // The alias loop is outside and the field loop inside, so the first alias of a late
            // field beats the second alias of an early one. The bound of 12 covers the longest
            // list, which has 11, and shorter lists drop out here.
            if (mapping[s.field] >= 0 || alias >= s.aliases.size())
                continue;
            for (size_t c = 0; c < normalized.size(); ++c) {
                // With the headings "Name" and "Last Name", the first round gives the second
                // column to LastName, whose first alias is "lastname". "Name" would have matched
                // it just in the fifth round, and by then the field is filled.
                if (!taken[c] && normalized[c] == QLatin1String(s.aliases[alias])) {
                    mapping[s.field] = static_cast<int>(c);
                    taken[c] = true;
                    break;
                }
            }
        }
    }
    return mapping;
}

// Changes mapping pair by pair, so after an error the pairs before the faulty one have already
// been applied. Pairs are split at every comma; a heading that contains a comma can be given by
// its column number instead.
Status ApplyMappingText(const QStringList& header, const QString& pairs, ImportMapping& mapping) {
    for (const QString& pair : pairs.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        const auto field = ImportFieldOfKey(pair.left(eq));
        // Without an equals sign left() returns the whole pair, which may well be a valid key, so
        // the missing sign is tested as well as the field.
        if (eq < 0 || !field) {
            QStringList keys;
            for (const FieldDef& s : Fields())
                keys << QLatin1String(s.key);
            return Error{QStringLiteral("Cannot map \"%1\"").arg(pair.trimmed()),
                         QStringLiteral("A mapping is FIELD=HEADING; the fields are %1.")
                             .arg(keys.join(QStringLiteral(", ")))};
        }
        const QString heading = pair.mid(eq + 1).trimmed();
        int column = -1;
        // "wage=" and "wage=-" both take the field out of the import, which then keeps its
        // default.
        if (heading.isEmpty() || heading == QLatin1String("-")) {
            mapping[*field] = -1;
            continue;
        }
        for (qsizetype c = 0; c < header.size() && column < 0; ++c) {
            if (header[c].compare(heading, Qt::CaseInsensitive) == 0)
                column = static_cast<int>(c);
        }
        bool number = false;
        const int n = heading.toInt(&number);
        // A number means a column counted from 1, but a heading goes before it: if a column is
        // headed "2", then "id=2" means that column and not the second one.
        if (column < 0 && number && n >= 1 && n <= header.size())
            column = n - 1;
        if (column < 0)
            return Error{QStringLiteral("Cannot map \"%1\"").arg(pair.trimmed()),
                         QStringLiteral("The file has no column \"%1\"; its headings are %2.")
                             .arg(heading, header.join(QStringLiteral(", ")))};
        // A column serves one field, so a field that had it before loses it. This comes before the
        // assignment, which would otherwise be wiped out at once.
        for (int& other : mapping.column) {
            if (other == column)
                other = -1;
        }
        mapping[*field] = column;
    }
    return {};
}

QString ImportProblem::text() const {
    if (column.isEmpty())
        return QStringLiteral("Row %1: %2").arg(row).arg(reason);
    return QStringLiteral("Row %1, %2: %3").arg(row).arg(column, reason);
}

// Builds the record from the same reset dialogs that a newly added employee starts with, so a
// column the file lacks gives what the dialogs would have given.
EmployeeRecord DefaultEmployee(const Tables& t) {
    EmployeeDialogs dialogs;
    ResetEmployeeDialogs(t, dialogs);
    EmployeeRecord r;
    ApplySheet(dialogs.sheet, r);
    r.permAvail = dialogs.permanent;
    r.weekAvail = dialogs.permanent;
    // A negative index means no department is chosen, and the record keeps its own initial value;
    // larger ones are held within 16 bits.
    if (dialogs.rules.dept >= 0)
        r.dept = static_cast<std::int16_t>(
            std::min<int>(dialogs.rules.dept, std::numeric_limits<std::int16_t>::max()));
    r.autoSched = kTrue;
    // Pairs each field by position with the limit texts of the dialog, so the order of these
    // pointers must follow the order of those texts.
    std::array<std::int16_t*, 5> limits{&r.minWeekHours, &r.maxWeekHours, &r.minDayHours, &r.maxDayHours,
                                        &r.maxDays};
    for (size_t i = 0; i < limits.size(); ++i)
        *limits[i] = ToInt16(LeadingNumber(dialogs.rules.limits[i]));
    return r;
}

// Converts the rows against the tables as they are now and changes neither tables nor files. A row
// goes on being checked after its first problem, so that one pass reports what is wrong with it;
// it becomes a record only if it added no problem. Rows are kept in file order, with records and
// goodRows running in parallel.
ImportCheck CheckImport(const Tables& t, const CsvTable& csv, const ImportMapping& mapping) {
    ImportCheck check;
    const EmployeeRecord base = DefaultEmployee(t);
    // Guards against a count that is negative or larger than the table.
    const size_t existing = std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size());
    std::unordered_set<QString> ssns;
    std::unordered_set<QString> ids;
    ssns.reserve(existing);
    ids.reserve(existing);
    for (size_t k = 0; k < existing; ++k) {
        if (const QString s = t.EmpTable[k].socialSecurity.text(); !s.isEmpty())
            ssns.insert(SsnKey(s));
        if (const QString s = t.EmpTable[k].idNumber.text(); !s.isEmpty())
            ids.insert(IdKey(s));
    }
    // Ids of this file, with the row that first holds each.
    std::unordered_map<QString, int> fileSsns;
    std::unordered_map<QString, int> fileIds;
    fileSsns.reserve(csv.rows.size());
    fileIds.reserve(csv.rows.size());
    // New employees need both a free record and an unused id, so the smaller supply decides: with
    // a last id of 32,760 there is room for 7, however few employees the file holds.
    const int room = std::min(kMaxEmployees - static_cast<int>(existing),
                              std::numeric_limits<std::int16_t>::max() - std::max<int>(t.LastEmpId, 0));
    const auto deptCount = std::min(static_cast<size_t>(std::max(t.DeptCount, 0)), t.DeptNames.size());

    check.records.reserve(csv.rows.size());
    for (size_t i = 0; i < csv.rows.size(); ++i) {
        const QStringList& cells = csv.rows[i];
        // Without a stored number the row is counted from the heading: the heading is row 1, so
        // index 0 is row 2.
        const int row = i < csv.rowNumbers.size() ? csv.rowNumbers[i] : static_cast<int>(i) + 2;
        // The number of problems before this row; comparing with it later tells whether the row
        // itself is clean.
        const size_t before = check.problems.size();
        // Names the column as the user's file does and falls back on the field's own name when the
        // heading is empty or the field has no column.
        const auto problem = [&](ImportField f, const QString& reason) {
            const int c = mapping[f];
            const QString heading = c >= 0 && c < csv.header.size() && !csv.header[c].isEmpty()
                                        ? csv.header[c]
                                        : ImportFieldName(f);
            check.problems.push_back({row, heading, reason, c});
        };
        // A fresh copy for every row, so values of one employee cannot carry over into the next.
        EmployeeRecord r = base;
        for (const FieldDef& s : Fields()) {
            const int c = mapping[s.field];
            if (c < 0)
                continue;
            // A row may have fewer cells than the heading; value() then gives an empty text, which
            // counts as a blank cell.
            const QString cell = cells.value(c).trimmed();
            if (cell.isEmpty())
                continue;  // the default stays
            if (HasControl(cell)) {
                problem(s.field, QStringLiteral("holds a control character."));
                continue;
            }
            const ImportField f = s.field;
            if (IsText(f)) {
                WithText(r, f, [&](auto& text) {
                    using Text = std::decay_t<decltype(text)>;
                    const QByteArray stored = cell.toUtf8();
                    // The width is measured in UTF-8 bytes, not characters: "Müller" has 6
                    // characters but takes 7 bytes. Equal sizes mean plain ASCII, and then the
                    // message can leave out the remark on other letters.
                    if (stored.size() > Text::kWidth) {
                        problem(f, stored.size() == cell.size()
                                       ? QStringLiteral("\"%1\" is longer than the field's %2 characters.")
                                             .arg(cell)
                                             .arg(Text::kWidth)
                                       : QStringLiteral("\"%1\" is longer than the field's %2 characters "
                                                        "(a letter outside A to Z counts as two or more).")
                                             .arg(cell)
                                             .arg(Text::kWidth));
                        return;
                    }
                    // Reached just when the text fits, so a value too long is reported instead of
                    // being cut.
                    text.set(cell);
                });
                continue;
            }
            switch (f) {
                case ImportField::BirthDate:
                case ImportField::HireDate: {
                    const auto date = ParseDate(cell);
                    if (!date) {
                        problem(f, QStringLiteral("\"%1\" is no date (month/day/year).").arg(cell));
                        break;
                    }
                    // Stores the date in the form ParseDate returns, whichever form the file used.
                    WithText(r, f, [&](auto& text) { text.set(*date); });
                    break;
                }
                case ImportField::Wage: {
                    const auto amount = ParseAmount(cell);
                    if (!amount)
                        problem(f, QStringLiteral("\"%1\" is no number.").arg(cell));
                    else if (*amount < 0)
                        problem(f, QStringLiteral("\"%1\" is below 0.").arg(cell));
                    else if (*amount > 1e9)
                        problem(f, QStringLiteral("\"%1\" is too large.").arg(cell));
                    else
                        r.wage = static_cast<float>(*amount);
                    break;
                }
                case ImportField::EmployeeType: {
                    const auto full = ParseChoice(cell, {{"full", 1},
                                                         {"fulltime", 1},
                                                         {"f", 1},
                                                         {"ft", 1},
                                                         {"part", 0},
                                                         {"parttime", 0},
                                                         {"p", 0},
                                                         {"pt", 0}});
                    if (!full) {
                        problem(f, QStringLiteral("\"%1\" is neither Full Time nor Part Time.").arg(cell));
                        break;
                    }
                    // Both flags are set every time, because the default record already has values
                    // in them and the two must exclude each other.
                    r.fullTime = *full ? kTrue : kFalse;
                    r.partTime = *full ? kFalse : kTrue;
                    break;
                }
                case ImportField::PayType: {
                    const auto pay = ParseChoice(cell, {{"hourly", 0},
                                                        {"hour", 0},
                                                        {"h", 0},
                                                        {"salaried", 1},
                                                        {"salary", 1},
                                                        {"s", 1},
                                                        {"commission", 2},
                                                        {"c", 2}});
                    if (!pay) {
                        problem(f, QStringLiteral("\"%1\" is not Hourly, Salaried or Commission.").arg(cell));
                        break;
                    }
                    // As with the employee type, writing the three flags together clears the one
                    // the default record had set.
                    r.hourly = *pay == 0 ? kTrue : kFalse;
                    r.salaried = *pay == 1 ? kTrue : kFalse;
                    r.commission = *pay == 2 ? kTrue : kFalse;
                    break;
                }
                case ImportField::Department: {
                    int found = -1;
                    // Compares without regard to case or outer blanks and stops at the first
                    // match, so among departments of the same name the lowest index is taken.
                    for (size_t d = 0; d < deptCount && found < 0; ++d) {
                        if (t.DeptNames[d].trimmed().compare(cell, Qt::CaseInsensitive) == 0)
                            found = static_cast<int>(d);
                    }
                    if (found < 0)
                        problem(f, QStringLiteral("there is no department \"%1\".").arg(cell));
                    else
                        r.dept = static_cast<std::int16_t>(found);
                    break;
                }
                case ImportField::AutoSchedule: {
                    const auto on = ParseYesNo(cell);
                    if (!on)
                        problem(f, QStringLiteral("\"%1\" is neither Yes nor No.").arg(cell));
                    else
                        r.autoSched = *on ? kTrue : kFalse;
                    break;
                }
                case ImportField::SundayAvail:
                case ImportField::MondayAvail:
                case ImportField::TuesdayAvail:
                case ImportField::WednesdayAvail:
                case ImportField::ThursdayAvail:
                case ImportField::FridayAvail:
                case ImportField::SaturdayAvail: {
                    // Gives 0 for Sunday to 6 for Saturday, which holds as long as the seven
                    // fields follow one another in the enum.
                    const auto day = static_cast<size_t>(f) - static_cast<size_t>(ImportField::SundayAvail);
                    // A day marked off keeps the default hours of that weekday along with its
                    // unavailable flag.
                    const auto avail = ParseDayAvailability(cell, base.permAvail[day]);
                    if (!avail)
                        problem(f,
                                QStringLiteral("\"%1\" is neither a time from and to (9:00a-5:00p) nor off.")
                                    .arg(cell));
                    else
                        r.permAvail[day] = *avail;
                    break;
                }
                default: {
                    // The fields left over are the five limits. "8" for the days of a week is
                    // refused because 7 is the most, and "7.5" because it is no whole number.
                    for (const Limit& l : kLimits) {
                        if (l.field != f)
                            continue;
                        bool ok = false;
                        const int v = cell.toInt(&ok);
                        if (!ok || v < 0 || v > l.most)
                            problem(f, QStringLiteral("\"%1\" is no whole number from 0 to %2.")
                                           .arg(cell)
                                           .arg(l.most));
                        else
                            *LimitField(r, f) = static_cast<std::int16_t>(v);
                    }
                    break;
                }
            }
        }
        // As Add gives it, the week starts from the permanent availability.
        r.weekAvail = r.permAvail;
        // Asked only of a row without other problems, since a name that was refused for its length
        // would otherwise be reported as missing too.
        if (r.lastName.text().isEmpty() && r.firstName.text().isEmpty() && check.problems.size() == before)
            check.problems.push_back({row, QString(), QStringLiteral("The employee has no name.")});
        if (const QString ssn = r.socialSecurity.text(); !ssn.isEmpty()) {
            // An employee already stored is reported before a repeat within the file. The first
            // row to hold a number keeps it in the map even if that row is itself wrong, so the
            // message names the earliest row.
            const QString key = SsnKey(ssn);
            if (ssns.contains(key))
                problem(
                    ImportField::SocialSecurity,
                    QStringLiteral("an employee with Social Security number %1 exists already.").arg(ssn));
            else if (const auto [at, added] = fileSsns.try_emplace(key, row); !added)
                problem(
                    ImportField::SocialSecurity,
                    QStringLiteral("row %1 has the Social Security number %2 too.").arg(at->second).arg(ssn));
        }
        if (const QString id = r.idNumber.text(); !id.isEmpty()) {
            const QString key = IdKey(id);
            if (ids.contains(key))
                problem(ImportField::IdNumber,
                        QStringLiteral("an employee with ID number %1 exists already.").arg(id));
            else if (const auto [at, added] = fileIds.try_emplace(key, row); !added)
                problem(ImportField::IdNumber,
                        QStringLiteral("row %1 has the ID number %2 too.").arg(at->second).arg(id));
        }
        // Only accepted rows use up room, so a wrong row takes no place from a later good one.
        // Once the room is gone, each further good row becomes a problem.
        if (check.problems.size() == before && static_cast<int>(check.records.size()) >= room)
            check.problems.push_back(
                {row, QString(),
                 QStringLiteral("The employee file holds at most %1 employees; it has %2, and the rows above "
                                "fill the rest.")
                     .arg(kMaxEmployees)
                     .arg(existing)});
        if (check.problems.size() != before) {
            // As the row reads, left to right.
            std::stable_sort(check.problems.begin() + static_cast<std::ptrdiff_t>(before),
                             check.problems.end(), [](const ImportProblem& a, const ImportProblem& b) {
                                 // As an unsigned number a columnIndex of -1 becomes the largest,
                                 // so problems without a column come last. The sort is stable and
                                 // keeps two problems of one column in the order they were found.
                                 return static_cast<unsigned>(a.columnIndex) <
                                        static_cast<unsigned>(b.columnIndex);
                             });
            // A file of millions of wrong rows must not hold millions of texts.
            if (check.problems.size() > static_cast<size_t>(kListedImportProblems)) {
                // Cuts the list after sorting, so the leftmost problems of the row survive. The
                // row has been judged by then, so badRows still counts rows whose problems are no
                // longer listed.
                check.unlistedProblems += static_cast<int>(check.problems.size()) - kListedImportProblems;
                check.problems.resize(static_cast<size_t>(kListedImportProblems));
            }
            ++check.badRows;
            continue;
        }
        check.records.push_back(r);
        check.goodRows.push_back(row);
    }
    return check;
}

// Returns the number imported, with 0 as a success when there is nothing to do. The order is
// checks, lock, stored counts, ids, commit, tables; a return before the commit has changed neither
// files nor tables.
Result<int> ImportEmployees(Context& ctx, const ImportCheck& check, bool skipWrong) {
    Tables& t = ctx.t;
    if (check.badRows > 0 && !skipWrong)
        return Error{QStringLiteral("Cannot import the employees"),
                     QStringLiteral("%1 rows have problems; nothing was imported.").arg(check.badRows)};
    if (check.records.empty())
        return 0;
    if (Status present = CheckConfigFile(t); !present)
        return present.error();
    if (Status present = CheckEmployeeFile(t, t.EmpCount); !present)
        return present.error();
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status().error();
    // Read under the lock, so the counts cannot go stale before the write. The new records go to
    // position EmpCount, and with a different count in the file they could overwrite someone
    // else's employees.
    const auto stored = ReadEmployeeCounts(t.CfgFile);
    if (!stored)
        return stored.error();
    if (stored->count != t.EmpCount)
        return FileError(QStringLiteral("Cannot import into"), t.DatFile,
                         QStringLiteral("Another program has added or removed employees since the list was "
                                        "read. Close this window and open it again; nothing was imported."));
    // An employee added and removed elsewhere leaves the count equal but the last id higher, so
    // the larger of the two is used and no id is given twice.
    const int lastId = std::max<int>(t.LastEmpId, stored->lastId);
    const auto n = static_cast<int>(check.records.size());
    // Checked again although CheckImport allowed for room, because the stored last id may be
    // higher than the one it knew.
    if (t.EmpCount + n > kMaxEmployees || lastId + n > std::numeric_limits<std::int16_t>::max())
        return Error{QStringLiteral("Cannot import the employees"),
                     QStringLiteral("The employee file holds at most %1 employees, and ids up to %2.")
                         .arg(kMaxEmployees)
                         .arg(std::numeric_limits<std::int16_t>::max())};
    // A copy, since check is not to be changed. After a last id of 41, three records get 42, 43
    // and 44 in the order of their rows.
    std::vector<EmployeeRecord> records = check.records;
    for (int i = 0; i < n; ++i)
        records[static_cast<size_t>(i)].empId = static_cast<std::int16_t>(lastId + 1 + i);

    // The records, the count that takes them in and the ids spent are one
    // change.
    FileCommit commit = DataCommit(ctx);
    if (Status written = EmployeeFile(t.DatFile).write(t.EmpCount, records, commit); !written)
        return written.error();
    const std::pair<int, TaggedValue> counts[] = {
        {CfgRec::EmpCount, TaggedValue::FromInt16(static_cast<std::int16_t>(t.EmpCount + n))},
        {CfgRec::LastEmpId, TaggedValue::FromInt16(static_cast<std::int16_t>(lastId + n))}};
    if (Status written = ConfigFile(t.CfgFile).write(counts, commit); !written)
        return written.error();
    if (Status done = commit.commit(); !done)
        return done.error();

    // Brings the table to exactly EmpCount entries, so that the new records get the same positions
    // in memory as in the file.
    t.EmpTable.resize(static_cast<size_t>(std::max(t.EmpCount, 0)));
    t.EmpTable.insert(t.EmpTable.end(), records.begin(), records.end());
    t.EmpCount += n;
    t.LastEmpId = static_cast<std::int16_t>(lastId + n);
    // The last imported employee becomes the current one. The open week gets its rows after that,
    // when the tables already include the new employees.
    t.CurEmp = t.EmpCount - 1;
    AddWeekRows(ctx, records);
    return n;
}

// The singular has its own wording for both numbers, and nothing is said about skipped rows when
// there were none.
QString ImportedText(int imported, int skipped) {
    QString text = imported == 1 ? QStringLiteral("Imported 1 employee.")
                                 : QStringLiteral("Imported %1 employees.").arg(imported);
    if (skipped == 1)
        text += QStringLiteral(" Skipped 1 row with problems.");
    else if (skipped > 1)
        text += QStringLiteral(" Skipped %1 rows with problems.").arg(skipped);
    return text;
}

// Shows the trimmed cells as the file has them, unconverted and unchecked. Columns follow the
// order of the fields, not of the file, and fields without a column are left out; a negative rows
// gives no rows.
ImportPreview PreviewImport(const CsvTable& csv, const ImportMapping& mapping, int rows) {
    ImportPreview preview;
    for (const FieldDef& s : Fields()) {
        if (mapping[s.field] >= 0)
            preview.fields.push_back(s.field);
    }
    const size_t n = std::min(csv.rows.size(), static_cast<size_t>(std::max(rows, 0)));
    for (size_t i = 0; i < n; ++i) {
        QStringList cells;
        for (const ImportField f : preview.fields)
            cells << csv.rows[i].value(mapping[f]).trimmed();
        preview.rows.push_back(cells);
    }
    return preview;
}

// Returns nothing both when the user cancels and when reading fails; in the second case the
// message has already been shown, so the caller need not tell them apart.
std::optional<CsvTable> AskImportFile(Context& ctx, QString* path) {
    const auto chosen = ctx.prompts.openFile(
        FileDialogOptions{.title = QStringLiteral("Import Employees"),
                          .filter = QStringLiteral("CSV Files (*.csv;*.txt)|*.csv;*.txt|All Files (*.*)|*.*"),
                          .defaultExt = QStringLiteral("csv"),
                          .fileName = {},
                          .folder = {}});
    if (!chosen)
        return std::nullopt;
    Result<CsvTable> csv = ReadCsvFile(*chosen);
    if (!csv) {
        ctx.prompts.messageBox(csv.error().message(), Msg::Exclamation);
        return std::nullopt;
    }
    // Set after a successful read only, so on failure the caller's path stays what it was.
    if (path)
        *path = *chosen;
    return std::move(csv).value();
}

// True means employees were imported. The two tests before the work repeat cases that
// ImportEmployees also handles, because here they deserve their own messages, and an empty import
// would otherwise count as a success.
bool ImportCommand(Context& ctx, const ImportCheck& check, bool skipWrong) {
    if (check.badRows > 0 && !skipWrong) {
        ctx.prompts.messageBox(
            QStringLiteral("%1 of the rows %2 problems, listed under Problems.\rCorrect the file, or choose "
                           "to skip the rows with problems; nothing was imported.")
                .arg(check.badRows)
                .arg(check.badRows == 1 ? QStringLiteral("has") : QStringLiteral("have")),
            Msg::Exclamation);
        return false;
    }
    if (check.records.empty()) {
        ctx.prompts.messageBox(QStringLiteral("The file has no employees to import."), Msg::Exclamation);
        return false;
    }
    ctx.status.setBusy(true);
    const Result<int> imported = ImportEmployees(ctx, check, skipWrong);
    // Switched off before the result is looked at, so that it ends on failure too and is not left
    // on while a message waits for an answer.
    ctx.status.setBusy(false);
    if (!imported) {
        ctx.prompts.messageBox(imported.error().message(), Msg::Exclamation);
        return false;
    }
    ctx.prompts.messageBox(ImportedText(*imported, check.badRows), Msg::OkOnly | Msg::Information);
    return true;
}

}  // namespace qv
