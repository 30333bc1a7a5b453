#pragma once

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/tables.h"
#include "support/test_app.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace qv::test {

// A person of the test business: last name, first name and id; works for
// dept, is available every day from 8:00a to 6:00p.
inline EmployeeRecord Person(const char16_t* last, const char16_t* first, std::int16_t id,
                             std::int16_t dept = 0) {
    EmployeeRecord r;
    r.lastName.set(last);
    r.firstName.set(first);
    r.empId = id;
    r.dept = dept;
    r.wage = 10;
    r.fullTime = r.hourly = r.autoSched = kTrue;
    r.maxWeekHours = 40;
    r.maxDayHours = 8;
    r.maxDays = 5;
    for (auto& day : r.permAvail)
        day = {kTrue, 16, 36};
    r.weekAvail = r.permAvail;
    return r;
}

// Writes staff to the employee file and the counts to the configuration
// file, and loads both into the tables as start-up does.
inline void Hire(TestApp& app, const std::vector<EmployeeRecord>& staff, std::int16_t lastId) {
    Tables& t = app.t;
    ASSERT_TRUE(EmployeeFile(t.DatFile).write(0, staff));
    const std::vector<std::pair<int, TaggedValue>> cfg{
        {CfgRec::EmpCount, TaggedValue::FromInt16(static_cast<std::int16_t>(staff.size()))},
        {CfgRec::LastEmpId, TaggedValue::FromInt16(lastId)}};
    ASSERT_TRUE(ConfigFile(t.CfgFile).write(cfg));
    t.EmpCount = static_cast<int>(staff.size());
    t.SchedEmpCount = t.EmpCount;
    t.LastEmpId = lastId;
    t.EmpTable = staff;
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline TaggedValue CfgRecord(const TestApp& app, int record) {
    auto v = ConfigFile(app.t.CfgFile).read(record);
    EXPECT_TRUE(v.ok());
    return v.ok() ? *v : TaggedValue();
}

inline std::vector<EmployeeRecord> Stored(const TestApp& app, int count) {
    auto v = EmployeeFile(app.t.DatFile).readAll(count);
    EXPECT_TRUE(v.ok());
    return v.ok() ? *v : std::vector<EmployeeRecord>{};
}

}  // namespace qv::test
