/*
 * Writes the three files of a new installation in a fixed order: configuration, employees,
 * settings. The configuration is first gathered as pairs of record number and value, then written
 * in one call. The first failure is returned at once; files written before it stay. The single
 * department is split over two files, its count in the configuration and its name in the settings,
 * so the two must be changed together.
 */
#include "setup/starting_data.h"

#include "model/config_file.h"
#include "model/employee_record.h"
#include "model/number_text.h"
#include "model/save_file.h"
#include "model/tagged_value.h"
#include "program/platform.h"
#include "program/settings_file.h"

#include <QFile>

#include <array>
#include <utility>
#include <vector>

namespace qv {

namespace {

// Stored shift times are slot + 1, 0 for none.
constexpr std::int16_t Time(int hour) {
    // Slots are half hours: Time(7) is 15, Time(15) is 31 and Time(23) is 47. The added 1 keeps
    // midnight, slot 0, apart from "none".
    return static_cast<std::int16_t>(hour * 2 + 1);
}

}  // namespace

Status WriteStartingData(const Platform& platform, const QString& cfgPath, const QString& datPath,
                         const QString& iniPath) {
    namespace Rec = CfgRec;
    std::vector<std::pair<int, TaggedValue>> v;
    v.emplace_back(Rec::EmpCount, TaggedValue::FromInt16(0));
    v.emplace_back(Rec::DeptCount, TaggedValue::FromInt16(1));
    // Wage, min./max. hours a week, min./max. hours a day, max. days, as typed.
    const std::array<QString, 6> defaults{QStringLiteral("10.00"), QStringLiteral("0"), QStringLiteral("40"),
                                          QStringLiteral("4"),     QStringLiteral("8"), QStringLiteral("5")};
    for (int i = 0; i < 6; ++i)
        v.emplace_back(Rec::DefaultTexts + i, TaggedValue::FromText(defaults[static_cast<size_t>(i)]));
    v.emplace_back(Rec::DefaultDept, TaggedValue::FromInt16(0));
    // Full time, part time, hourly, salaried, commission.
    const std::array<std::int16_t, 5> options{kTrue, kFalse, kTrue, kFalse, kFalse};
    for (int i = 0; i < 5; ++i)
        v.emplace_back(Rec::DefaultOptions + i, TaggedValue::FromInt16(options[static_cast<size_t>(i)]));
    // Every day: 7:00a-3:00p and 3:00p-11:00p; the third shift is free.
    for (int day = 0; day < 7; ++day) {
        // Nine values a day, three to a shift. On day 2, entry 4 goes to record ShiftTimes + 22
        // and holds 47, the evening shift's end.
        const std::array<std::int16_t, 9> times{Time(7), Time(15), 0, Time(15), Time(23), 0, 0, 0, 0};
        for (int i = 0; i < 9; ++i)
            v.emplace_back(Rec::ShiftTimes + day * 9 + i,
                           TaggedValue::FromInt16(times[static_cast<size_t>(i)]));
    }
    v.emplace_back(Rec::PasswordPresent, TaggedValue::FromInt16(0));
    v.emplace_back(Rec::SpareSetting, TaggedValue::FromInt16(0));
    v.emplace_back(Rec::Protection, TaggedValue::FromInt16(0));
    v.emplace_back(Rec::LastEmpId, TaggedValue::FromInt16(0));
    v.emplace_back(Rec::Budgets, TaggedValue::FromFloat64(2000.0));

    QFile::remove(cfgPath);  // a fresh file, not records written over an old one
    if (Status written = ConfigFile(cfgPath).write(v); !written)
        return written;
    // An empty file goes with the employee count of 0 written above.
    if (Status written = SaveWholeFile(datPath, {}, FileAccess::OwnerOnly); !written)
        return written;

    // The file has to be selected before the writes below, which do not name it.
    SettingsFile settings(platform);
    settings.SelectINIFile(QStringLiteral("Quorvant"), iniPath);
    bool ok = settings.WriteINIString(QStringLiteral("Dept") + NumberForm(1), QStringLiteral("Main")) != 0;
    // A return of 0 means a failed write; ok in the condition stops the loop there.
    for (int i = 1; i <= 21 && ok; ++i)
        ok = settings.WriteINIString(QStringLiteral("ShiftReq") + NumberForm(i), QStringLiteral("1")) != 0;
    if (!ok)
        return Error{QStringLiteral("Cannot write ") + iniPath, {}};
    return {};
}

}  // namespace qv
