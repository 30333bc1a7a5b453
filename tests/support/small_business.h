#pragma once

namespace qv::test {

struct TestApp;

// Writes the configuration, employee and settings files of a small business
// into app's folders: three employees of one department, all taking part in
// automatic scheduling, available 6:00a-8:00p every day; shift 1 runs
// 7:00a-3:00p every day.
void WriteSmallBusiness(TestApp& app);

}  // namespace qv::test
