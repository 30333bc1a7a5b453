// make_demo_data <windows-folder> <data-folder>
//
// Writes a small, believable data set to try the program with: the settings
// file in the Windows folder (data folder, departments, shift requirements),
// the configuration file and an employee file of a dozen people in the data
// folder, and a sample week. All of it goes through the program's own writers, so what it
// leaves is exactly what the program itself would have stored. It never
// writes into a data folder that already holds a configuration file.

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/employee_record.h"
#include "model/number_text.h"
#include "model/save_file.h"
#include "model/schedule_file.h"
#include "model/tagged_value.h"
#include "program/headless.h"
#include "program/platform.h"
#include "program/settings_file.h"
#include "schedule/week_build.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using qv::kFalse;
using qv::kTrue;

// Turns a time of day into a half-hour slot counted from midnight: Slot(7) is 14, Slot(18) is 36.
// Minutes are rounded down, so Slot(7, 45) is 15.
constexpr std::int16_t Slot(int hour, int minute = 0) {
    return static_cast<std::int16_t>(hour * 2 + minute / 30);
}

// The index is the department number used by Person::dept, kBudgets and Requirement. A new
// department needs a budget at the same index, and falls to Requirement's default case unless it
// gets one of its own.
const std::array<QString, 3> kDepartments{QStringLiteral("Sales Floor"), QStringLiteral("Kitchen"),
                                          QStringLiteral("Office")};
const std::array<double, 3> kBudgets{4200.0, 3100.0, 1500.0};

// Required head count of department d, day (0 = Sunday) and shift.
int Requirement(int d, int day, int shift) {
    // Friday counts as a late night but not as a weekend, so the two flags overlap only on
    // Saturday.
    const bool weekend = day == 0 || day == 6;
    const bool lateNights = day == 5 || day == 6;
    switch (d) {
        case 0:
            // Saturday gives 3, 2 and 1 for the three shifts, Friday 2, 2 and 1, Monday 2, 2 and
            // 0.
            return shift == 0 ? (weekend ? 3 : 2) : shift == 1 ? 2 : (lateNights ? 1 : 0);
        case 1:
            // The late shift needs someone only on days 5 and 6, the same days for which
            // ShiftTimeValues sets its times; the two must change together.
            return shift == 2 ? (lateNights ? 1 : 0) : 2;
        default:
            return !weekend && shift == 0 ? 1 : 0;
    }
}

// Shift times: a day shift 7:00a-3:00p, an evening shift 3:00p-11:00p and,
// on Friday and Saturday, a short late shift 6:00p-10:00p. Stored values
// are slot + 1; 0 is none.
std::array<std::int16_t, 63> ShiftTimeValues() {
    // Seven days of nine values, three for each shift. The third of each three stays 0, as do the
    // late shift's values from Sunday to Thursday.
    std::array<std::int16_t, 63> v{};
    for (int day = 0; day < 7; ++day) {
        const auto base = static_cast<size_t>(day) * 9;
        // Slot 14 is stored as 15 and slot 30 as 31. Without the + 1 a shift starting at midnight,
        // slot 0, would read as none.
        v[base + 0] = Slot(7) + 1;
        v[base + 1] = Slot(15) + 1;
        v[base + 3] = Slot(15) + 1;
        v[base + 4] = Slot(23) + 1;
        if (day == 5 || day == 6) {
            v[base + 6] = Slot(18) + 1;
            v[base + 7] = Slot(22) + 1;
        }
    }
    return v;
}

// MakeRecord spreads each value over the five separate flags of a record; Salaried and Commission
// both count as full time there.
enum class Terms { FullHourly, PartHourly, Salaried, Commission };

// One row of kPeople. The rows fill the fields by position, so moving or inserting a field means
// changing every row to match.
struct Person {
    const char* last;
    const char* first;
    const char* middle;
    const char* address;
    const char* city;
    const char* zip;
    const char* phone;
    const char* born;
    const char* hired;
    float wage;
    Terms terms;
    int dept;
    bool autoSched;
    // Days available (bit d = day d), and the hours of the day.
    int days;
    int from;
    int to;
    std::array<int, 5> limits;  // min/max hours a week, min/max a day, max days
};

// Bits 0 to 6, Sunday to Saturday.
constexpr int kAllDays = 0x7F;
// Bits 1 to 5, Monday to Friday.
constexpr int kWeekdays = 0x3E;

// Position matters: MakeEmployees numbers the rows from 1 and changes this week's availability of
// indexes 1, 4 and 7. In the day masks, kAllDays & ~0x01 leaves out Sunday, 0x61 is Friday,
// Saturday and Sunday, 0x3C is Tuesday to Friday, and 0x2A is Monday, Wednesday and Friday.
const Person kPeople[] = {
    {"Alvarez",
     "Maria",
     "L",
     "412 Birch Street",
     "Springfield",
     "62704",
     "(217) 555-0142",
     "03/14/81",
     "06/02/15",
     18.75f,
     Terms::FullHourly,
     0,
     true,
     kAllDays & ~0x01,
     Slot(7),
     Slot(23),
     {32, 40, 6, 8, 5}},
    {"Brennan",
     "Thomas",
     "J",
     "88 Lakeview Drive",
     "Springfield",
     "62711",
     "(217) 555-0187",
     "11/02/90",
     "09/15/19",
     15.25f,
     Terms::FullHourly,
     0,
     true,
     kAllDays,
     Slot(7),
     Slot(23),
     {30, 40, 4, 8, 5}},
    {"Chen",
     "Lily",
     "",
     "1505 Oak Avenue",
     "Chatham",
     "62629",
     "(217) 555-0110",
     "07/22/99",
     "05/01/23",
     13.50f,
     Terms::PartHourly,
     0,
     true,
     0x41 | 0x20,
     Slot(9),
     Slot(23),
     {8, 24, 4, 8, 3}},
    {"Dubois",
     "Andre",
     "M",
     "23 Wabash Court",
     "Springfield",
     "62702",
     "(217) 555-0163",
     "01/30/85",
     "02/11/17",
     720.00f,
     Terms::Salaried,
     0,
     false,
     kWeekdays,
     Slot(8),
     Slot(18),
     {40, 45, 8, 10, 5}},
    {"Eriksen",
     "Karl",
     "P",
     "9 Sangamon Way",
     "Rochester",
     "62563",
     "(217) 555-0199",
     "05/05/77",
     "10/20/12",
     17.00f,
     Terms::FullHourly,
     1,
     true,
     kAllDays & ~0x02,
     Slot(6),
     Slot(23),
     {32, 40, 6, 8, 5}},
    {"Foster",
     "Renee",
     "A",
     "760 Elm Street",
     "Springfield",
     "62703",
     "(217) 555-0128",
     "09/18/94",
     "04/04/21",
     14.00f,
     Terms::FullHourly,
     1,
     true,
     kAllDays,
     Slot(7),
     Slot(23),
     {30, 40, 4, 8, 5}},
    {"Garcia",
     "Luis",
     "",
     "3117 Clear Lake Ave",
     "Springfield",
     "62702",
     "(217) 555-0171",
     "12/01/02",
     "06/12/24",
     12.50f,
     Terms::PartHourly,
     1,
     true,
     0x61,
     Slot(15),
     Slot(23),
     {8, 20, 4, 8, 3}},
    {"Hughes",
     "Nora",
     "K",
     "45 Fox Run",
     "Sherman",
     "62684",
     "(217) 555-0135",
     "02/27/88",
     "08/08/18",
     13.75f,
     Terms::PartHourly,
     1,
     true,
     kWeekdays,
     Slot(7),
     Slot(15),
     {12, 28, 4, 8, 4}},
    {"Ivanova",
     "Katya",
     "S",
     "210 Monroe Street",
     "Springfield",
     "62701",
     "(217) 555-0156",
     "06/09/92",
     "01/06/20",
     16.50f,
     Terms::FullHourly,
     0,
     true,
     kAllDays & ~0x40,
     Slot(7),
     Slot(23),
     {32, 40, 6, 8, 5}},
    {"Jensen",
     "Mark",
     "D",
     "1900 Wiggins Ave",
     "Springfield",
     "62704",
     "(217) 555-0104",
     "10/12/70",
     "03/01/09",
     950.00f,
     Terms::Salaried,
     2,
     false,
     kWeekdays,
     Slot(8),
     Slot(17),
     {40, 45, 8, 9, 5}},
    {"Kowalski",
     "Anna",
     "B",
     "5 Cherry Lane",
     "Chatham",
     "62629",
     "(217) 555-0148",
     "04/16/96",
     "07/19/22",
     300.00f,
     Terms::Commission,
     0,
     true,
     0x3C,
     Slot(10),
     Slot(20),
     {16, 32, 4, 8, 4}},
    {"Lindqvist",
     "Paul",
     "",
     "77 Prairie Road",
     "Riverton",
     "62561",
     "(217) 555-0192",
     "08/03/83",
     "11/30/16",
     15.00f,
     Terms::PartHourly,
     2,
     true,
     0x2A,
     Slot(8),
     Slot(16),
     {8, 24, 4, 8, 3}},
};

// Builds the stored form of one row. The id has to fit 16 bits, which main ensures by its limit of
// 32767 on --employees.
qv::EmployeeRecord MakeRecord(const Person& p, int id) {
    qv::EmployeeRecord r;
    r.lastName.set(QString::fromUtf8(p.last));
    r.firstName.set(QString::fromUtf8(p.first));
    r.middleInitial.set(QString::fromUtf8(p.middle));
    r.address.set(QString::fromUtf8(p.address));
    r.city.set(QString::fromUtf8(p.city));
    r.state.set(u"IL");
    r.zip.set(QString::fromUtf8(p.zip));
    r.phone.set(QString::fromUtf8(p.phone));
    // Id 7 gives 000-00-1007. No real number begins with 000, so the demo people cannot match
    // anyone's.
    r.socialSecurity.set(QStringLiteral("000-00-%1").arg(1000 + id));
    r.idNumber.set(QStringLiteral("E%1").arg(id, 4, 10, QLatin1Char('0')));
    r.birthDate.set(QString::fromUtf8(p.born));
    r.hireDate.set(QString::fromUtf8(p.hired));
    r.wage = p.wage;
    r.fullTime = p.terms == Terms::PartHourly ? kFalse : kTrue;
    r.partTime = p.terms == Terms::PartHourly ? kTrue : kFalse;
    r.hourly = p.terms == Terms::FullHourly || p.terms == Terms::PartHourly ? kTrue : kFalse;
    r.salaried = p.terms == Terms::Salaried ? kTrue : kFalse;
    r.commission = p.terms == Terms::Commission ? kTrue : kFalse;
    r.dept = static_cast<std::int16_t>(p.dept);
    r.autoSched = p.autoSched ? kTrue : kFalse;
    r.minWeekHours = static_cast<std::int16_t>(p.limits[0]);
    r.maxWeekHours = static_cast<std::int16_t>(p.limits[1]);
    r.minDayHours = static_cast<std::int16_t>(p.limits[2]);
    r.maxDayHours = static_cast<std::int16_t>(p.limits[3]);
    r.maxDays = static_cast<std::int16_t>(p.limits[4]);
    r.empId = static_cast<std::int16_t>(id);
    for (int d = 0; d < 7; ++d) {
        const bool on = (p.days & (1 << d)) != 0;
        r.permAvail[static_cast<size_t>(d)] = {on ? kTrue : kFalse,
                                               on ? static_cast<std::int16_t>(p.from) : std::int16_t{0},
                                               on ? static_cast<std::int16_t>(p.to) : std::int16_t{0}};
    }
    // This week starts out as the usual one; MakeEmployees alters single days afterwards, in
    // weekAvail only.
    r.weekAvail = r.permAvail;
    return r;
}

// count: the demo staff, or as many as asked for (the benchmarks' large
// businesses), the same people again under numbered names.
std::vector<qv::EmployeeRecord> MakeEmployees(int count) {
    // The rows of kPeople all go in first, so a count of 0, which main passes when --employees is
    // not given, yields the twelve of them.
    std::vector<qv::EmployeeRecord> employees;
    int id = 0;
    for (const Person& p : kPeople)
        employees.push_back(MakeRecord(p, ++id));
    while (static_cast<int>(employees.size()) < count) {
        // The size is the index of the next employee, so with 12 rows the thirteenth is row 0
        // again, with id 13 and 13 after the last name.
        const Person& p = kPeople[employees.size() % std::size(kPeople)];
        qv::EmployeeRecord r = MakeRecord(p, ++id);
        r.lastName.set(QString::fromUtf8(p.last) + QString::number(id));
        employees.push_back(r);
    }
    // This week differs from the usual for a few: a day off asked for, a
    // late start, an extra day offered.
    employees[1].weekAvail[3] = {kFalse, 0, 0};
    // These fixed indexes are valid because kPeople alone fills 12 entries. Index 4 is otherwise
    // available from slot 12, 6:00a; here Friday starts at slot 24, noon.
    employees[4].weekAvail[5] = {kTrue, Slot(12), Slot(23)};
    employees[7].weekAvail[6] = {kTrue, Slot(7), Slot(15)};
    return employees;
}

// Pairs each record number with its value; groups such as ShiftTimes take a base plus an offset.
// Each value is made with its own type: counts as Int16, typed defaults as text, budgets as
// Float64.
std::vector<std::pair<int, qv::TaggedValue>> ConfigRecords(int employees, int lastId) {
    using qv::TaggedValue;
    namespace Rec = qv::CfgRec;
    std::vector<std::pair<int, TaggedValue>> v;
    v.emplace_back(Rec::EmpCount, TaggedValue::FromInt16(static_cast<std::int16_t>(employees)));
    v.emplace_back(Rec::DeptCount, TaggedValue::FromInt16(static_cast<std::int16_t>(kDepartments.size())));
    // Wage, min./max. hours a week, min./max. hours a day, max. days, as typed.
    const std::array<QString, 6> defaults{QStringLiteral("13.50"), QStringLiteral("0"), QStringLiteral("40"),
                                          QStringLiteral("4"),     QStringLiteral("8"), QStringLiteral("5")};
    for (int i = 0; i < 6; ++i)
        v.emplace_back(Rec::DefaultTexts + i, TaggedValue::FromText(defaults[static_cast<size_t>(i)]));
    v.emplace_back(Rec::DefaultDept, TaggedValue::FromInt16(0));
    // Full time, part time, hourly, salaried, commission: part-time hourly.
    const std::array<std::int16_t, 5> options{kFalse, kTrue, kTrue, kFalse, kFalse};
    for (int i = 0; i < 5; ++i)
        v.emplace_back(Rec::DefaultOptions + i, TaggedValue::FromInt16(options[static_cast<size_t>(i)]));
    const auto times = ShiftTimeValues();
    // The offset is day * 9 + shift * 3, plus 0 for the start or 1 for the end: Friday's late
    // shift starts at 5 * 9 + 2 * 3 = 51.
    for (int i = 0; i < 63; ++i)
        v.emplace_back(Rec::ShiftTimes + i, TaggedValue::FromInt16(times[static_cast<size_t>(i)]));
    v.emplace_back(Rec::PasswordPresent, TaggedValue::FromInt16(0));
    v.emplace_back(Rec::Protection, TaggedValue::FromInt16(0));
    v.emplace_back(Rec::LastEmpId, TaggedValue::FromInt16(static_cast<std::int16_t>(lastId)));
    for (size_t d = 0; d < kBudgets.size(); ++d)
        v.emplace_back(Rec::Budgets + static_cast<int>(d), TaggedValue::FromFloat64(kBudgets[d]));
    return v;
}

// Returns 1 so that main can report and leave in one statement; wrong arguments leave with 2
// instead.
int Fail(QTextStream& err, const QString& what) {
    err << "make_demo_data: " << what << "\n";
    return 1;
}

}  // namespace

// Runs in a fixed order: check the arguments, make the folders, refuse a data folder already in
// use, then write employees, settings and configuration. Last it starts the program on the files
// just written to make the sample week, so that part cannot move up.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    int asked = 0;
    // The test at > 0 passes over the program's name. The option and its value are both removed
    // below, so the folders end up at positions 1 and 2 wherever the option stood.
    if (const qsizetype at = args.indexOf(QStringLiteral("--employees")); at > 0 && at + 1 < args.size()) {
        bool ok = false;
        asked = args[at + 1].toInt(&ok);
        // 32767 is the most a 16-bit id or employee count can hold; toInt leaves ok false for text
        // that is no number.
        if (!ok || asked < 1 || asked > 32767) {
            err << "make_demo_data: --employees takes 1 to 32767\n";
            return 2;
        }
        args.remove(at, 2);
    }
    if (args.size() != 3) {
        err << "usage: make_demo_data [--employees N] <windows-folder> <data-folder>\n";
        return 2;
    }
    // Made absolute because the data folder is stored in the settings file, where a relative path
    // would depend on the folder a later run starts in.
    const QString winDir = QFileInfo(args[1]).absoluteFilePath();
    const QString dataDir = QFileInfo(args[2]).absoluteFilePath();
    for (const QString& dir : {winDir, dataDir}) {
        if (const qv::Status made = qv::MakeOwnerFolder(dir); !made)
            return Fail(err, made.error().message());
    }

    const QString cfgPath = qv::Platform::findNoCase(dataDir, QStringLiteral("quorvant.cfg"));
    if (QFileInfo::exists(cfgPath))
        return Fail(err, QStringLiteral("%1 already holds a configuration file (%2); nothing was written")
                             .arg(QDir::toNativeSeparators(dataDir), QFileInfo(cfgPath).fileName()));
    const QString datPath = qv::Platform::findNoCase(dataDir, QStringLiteral("quorvant.dat"));

    const std::vector<qv::EmployeeRecord> employees = MakeEmployees(asked);
    const int count = static_cast<int>(employees.size());

    // The configuration file comes last: until it exists the folder counts
    // as empty, so a failed run can simply be repeated.
    if (const qv::Status s = qv::EmployeeFile(datPath).write(0, employees); !s)
        return Fail(err, s.error().message());
    out << "Wrote " << count << " employees to " << QDir::toNativeSeparators(datPath) << "\n";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the settings at the folder given on the command line, whatever the caller's
    // environment says. The same env is handed to Headless below, so start-up looks in that folder
    // too.
    env.insert(QStringLiteral("QUORVANT_WINDIR"), winDir);
    const qv::Platform platform(env);
    qv::SettingsFile settings(platform);
    settings.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
    bool iniOk = settings.WriteINIString(QStringLiteral("Directory"), QDir::toNativeSeparators(dataDir)) != 0;
    for (int d = 0; d < static_cast<int>(kDepartments.size()); ++d) {
        // The write stands before iniOk in the &&, so it runs even after an earlier one failed;
        // the loop tries everything and a failure is reported once, below.
        iniOk = settings.WriteINIString(QStringLiteral("Dept") + qv::NumberForm(d + 1),
                                        kDepartments[static_cast<size_t>(d)]) != 0 &&
                iniOk;
        for (int k = 0; k < 21; ++k) {
            // Keys run on through the departments, 21 each: for department 1, k = 7 is day 2,
            // shift 1 and gets the number 1 * 21 + 7 + 1 = 29.
            const QString key = QStringLiteral("ShiftReq") + qv::NumberForm(d * 21 + k + 1);
            iniOk = settings.WriteINIString(key, QString::number(Requirement(d, k / 3, k % 3))) != 0 && iniOk;
        }
    }
    const QString iniPath = QDir::toNativeSeparators(settings.filePath(QStringLiteral("QUORVANT.INI")));
    if (!iniOk)
        return Fail(err, QStringLiteral("cannot write the settings file %1").arg(iniPath));
    out << "Wrote the data folder, " << kDepartments.size() << " departments and their shift requirements to "
        << iniPath << "\n";

    // Ids run from 1 without gaps, so the count is also the last id. Once this file exists,
    // another run into the same folder is refused.
    if (const qv::Status s = qv::ConfigFile(cfgPath).write(ConfigRecords(count, count)); !s)
        return Fail(err, s.error().message());
    out << "Wrote the configuration (counts, employee defaults, shift times, budgets; no password) to "
        << QDir::toNativeSeparators(cfgPath) << "\n";

    // A sample week of the first department, made as the program makes one:
    // a new week, this week's availabilities, automatic scheduling. It goes
    // on the recent-file list so the first start has a week to open.
    qv::Headless program(env);
    if (!qv::StartProgram(program.ctx))
        return Fail(err, QStringLiteral("the data just written does not start the program"));
    if (const qv::Status s = qv::LoadStartupTables(program.ctx); !s)
        return Fail(err, s.error().message());
    QDate sunday = QDate::currentDate();
    // Picks the next Sunday, never today: dayOfWeek is 1 for Monday to 7 for Sunday, so Saturday
    // adds 1, Monday adds 6, and Sunday, where 7 % 7 is 0, adds 7.
    sunday = sunday.addDays(7 - sunday.dayOfWeek() % 7);
    program.t.WeekStart = sunday.toString(QStringLiteral("MM/dd/yy"));
    program.t.SchedDept = 0;
    qv::NewSchedule(program.ctx);
    // Goes in after the new week is made and before AutoSchedule, so that the days changed in
    // MakeEmployees are in the tables when it runs. People are matched by position, up to the
    // shorter of the two lists.
    for (size_t j = 0; j < employees.size() && j < program.t.EmpTable.size(); ++j)
        program.t.EmpTable[j].weekAvail = employees[j].weekAvail;
    // Stores the table again from record 0, so the employee file holds the same availabilities as
    // the tables the week is made from.
    if (const qv::Status s = qv::EmployeeFile(program.t.DatFile).write(0, program.t.EmpTable); !s)
        return Fail(err, s.error().message());
    qv::AutoSchedule(program.ctx);
    const QString weekPath = QDir(dataDir).filePath(QStringLiteral("sample.sch"));
    if (const qv::Status s = qv::WriteScheduleFile(program.t, weekPath, qv::FileAccess::OwnerOnly); !s)
        return Fail(err, s.error().message());
    program.settings.WriteINIString(qv::NumberForm(0), QDir::toNativeSeparators(weekPath));
    out << "Wrote a sample week starting " << program.t.WeekStart << " to "
        << QDir::toNativeSeparators(weekPath) << "\n";
    return 0;
}
