/*
 * Writes the three files of a ready-made business to disk and leaves the tables in app untouched,
 * so a test sees the data only after loading it. A failed ASSERT_TRUE returns from here and skips
 * the remaining files, but the caller runs on.
 */
#include "support/small_business.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "support/test_app.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv::test {

using namespace Qt::StringLiterals;

void WriteSmallBusiness(TestApp& app) {
    std::vector<std::pair<int, TaggedValue>> cfg = {
        {CfgRec::EmpCount, TaggedValue::FromInt16(3)},
        {CfgRec::DeptCount, TaggedValue::FromInt16(1)},
        {CfgRec::LastEmpId, TaggedValue::FromInt16(3)},
        {CfgRec::Budgets, TaggedValue::FromFloat64(2000)},
    };
    // Each day has nine values, of which the first two are set here. They are half-hour slots plus
    // 1: 15 is slot 14, 7:00a, and 31 is slot 30, 3:00p.
    for (int d = 0; d < 7; ++d) {
        cfg.push_back({CfgRec::ShiftTimes + d * 9, TaggedValue::FromInt16(15)});
        cfg.push_back({CfgRec::ShiftTimes + d * 9 + 1, TaggedValue::FromInt16(31)});
    }
    ASSERT_TRUE(ConfigFile(app.t.CfgFile).write(cfg));

    std::vector<EmployeeRecord> staff(3);
    const char16_t* names[] = {u"Adams", u"Baker", u"Chen"};
    for (int i = 0; i < 3; ++i) {
        EmployeeRecord& r = staff[static_cast<size_t>(i)];
        r.lastName.set(names[i]);
        r.firstName.set(u"Pat");
        r.empId = static_cast<std::int16_t>(i + 1);
        r.wage = 10.0f + static_cast<float>(i);
        r.fullTime = r.hourly = r.autoSched = kTrue;
        r.maxWeekHours = 40;
        r.minDayHours = 4;
        r.maxDayHours = 8;
        r.maxDays = 5;
        // Plain slots here, without the plus 1: 12 is 6:00a and 40 is 8:00p.
        for (auto& day : r.permAvail)
            day = {kTrue, 12, 40};
        r.weekAvail = r.permAvail;
    }
    ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(0, staff));
    QFile ini(app.path(u"QUORVANT.INI"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Quorvant]\r\nDept 1=Sales\r\n");
}

}  // namespace qv::test
