#include "shell/command_check.h"

#include "program/database.h"
#include "schedule/file_commands.h"
#include "schedule/grid_window.h"
#include "schedule/labour_rules.h"
#include "schedule/rule_checks.h"
#include "schedule/time_change.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "support/small_business_commands.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

class CheckCommandTest : public test::SmallBusinessCommands {
protected:
    // A new week of Sales from sunday, every employee given the same shift
    // (start and end slots) on each of days, saved by the windows' routines.
    void Week(const QString& file, const QString& sunday, std::initializer_list<int> days, int start,
              int end) {
        ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, sunday, u"-o"_s, file}), kExitOk)
            << err.toStdString();
        auto later = test::TestApp::Restart(app);
        ASSERT_TRUE(StartProgram(later->ctx));
        ASSERT_TRUE(LoadStartupTables(later->ctx).ok());
        ScheduleWindowLoad(later->ctx);
        OpenSchedule(later->ctx, file);
        for (int e = 0; e < later->t.SchedEmpCount; ++e) {
            for (int d : days) {
                later->grid.currentRow = later->t.FirstEmpRow + e;
                later->grid.currentCol = d + 1;
                GridDoubleClick(later->ctx, [&] { TimeChange(later->ctx).accept(start, end); });
            }
        }
        ASSERT_TRUE(SaveSchedule(later->ctx));
    }

    QStringList Lines() const {
        QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        lines.sort();  // the rows are in the week's random order
        return lines;
    }
};

TEST_F(CheckCommandTest, RulesAreSetShownAndRefusedWithTheFormTheyNeed) {
    ASSERT_EQ(run({u"rules"_s}), kExitOk) << err.toStdString();
    EXPECT_TRUE(out.contains(u"Minimum rest between shifts (hours): off\n"_s)) << out.toStdString();
    ASSERT_EQ(
        run({u"rules"_s, u"--rest"_s, u"10.5"_s, u"--us-federal-minors"_s, u"--latest-end"_s, u"8:30p"_s}),
        kExitOk)
        << err.toStdString();
    EXPECT_TRUE(out.contains(u"Minimum rest between shifts (hours): 10.5\n"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"Minors: most hours on a school day: 3\n"_s));
    EXPECT_TRUE(out.contains(u"Minors: latest end: 8:30p\n"_s));
    EXPECT_TRUE(out.contains(u"Minors: younger than 16 on the week's Sunday\n"_s));
    const struct {
        const char* option;
        const char* value;
        const char* says;
    } refused[] = {{"--rest", "0", "a number from 0.5 to 24 in half hours"},
                   {"--day-hours", "7.25", "in half hours"},
                   {"--days-in-row", "2.5", "a number from 1 to 99, or off"},
                   {"--latest-end", "7pm", "a time such as 7:00p"},
                   {"--minor-age", "17", "16 or 18"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.option);
        EXPECT_EQ(run({u"rules"_s, QLatin1String(r.option), QLatin1String(r.value)}), kExitUsage);
        EXPECT_TRUE(err.contains(QLatin1String(r.says))) << err.toStdString();
    }
    // What was refused changed nothing; off keeps the value for later.
    ASSERT_EQ(run({u"rules"_s, u"--rest"_s, u"off"_s}), kExitOk);
    EXPECT_TRUE(out.contains(u"Minimum rest between shifts (hours): off\n"_s));
    EXPECT_TRUE(out.contains(u"Most hours a day: off\n"_s));
    auto db = OpenRulesDatabase(app.ctx);
    ASSERT_TRUE(db);
    EXPECT_EQ((*ReadLabourRules(**db))[Rule::MinRest], (RuleSetting{false, 10.5}));
}

// The week before ends with Thursday to Saturday until 11:00p; this week
// starts 7:00a on Sunday and runs to Wednesday. Each save and open records
// which file holds its week, so check counts the days before this Sunday.
TEST_F(CheckCommandTest, CheckCountsTheWeekBeforeAndExitsThreeWhileAWarningIsOpen) {
    const QString before = app.path(u"before.sch"_s);
    const QString week = app.path(u"week.sch"_s);
    Week(before, u"07/07/96"_s, {4, 5, 6}, 14, 46);
    Week(week, u"07/14/96"_s, {0, 1, 2, 3}, 14, 22);

    EXPECT_EQ(run({u"check"_s, week}), kExitOk) << err.toStdString();
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();

    ASSERT_EQ(run({u"rules"_s, u"--rest"_s, u"11"_s, u"--days-in-row"_s, u"6"_s}), kExitOk);
    EXPECT_EQ(run({u"check"_s, week}), kExitWarnings) << err.toStdString();
    QStringList expected;
    for (const char* name : {"Adams, Pat", "Baker, Pat", "Chen, Pat"}) {
        expected << QLatin1String(name) +
                        u": Sunday: Too little rest: 8 hours since the shift before (at least 11)"_s
                 << QLatin1String(name) + u": Wednesday: Too many days in a row: 7 (at most 6)"_s;
    }
    expected.sort();
    EXPECT_EQ(Lines(), expected);

    // Accepted warnings stay listed, and only open ones make the status.
    {
        auto later = test::TestApp::Restart(app);
        ASSERT_TRUE(StartProgram(later->ctx));
        ASSERT_TRUE(LoadStartupTables(later->ctx).ok());
        ScheduleWindowLoad(later->ctx);
        OpenSchedule(later->ctx, week);
        const LoadedRules rules = LoadWeekRules(later->ctx);
        auto db = OpenRulesDatabase(later->ctx);
        ASSERT_TRUE(db);
        const auto key = KeyOfWeek(later->t);
        ASSERT_TRUE(key);
        const std::vector<RuleWarning> all = CheckWeek(later->t, rules.week);
        ASSERT_EQ(all.size(), 6u);
        for (size_t i = 0; i + 1 < all.size(); ++i)
            ASSERT_TRUE(SetWarningAccepted(**db, *key, AcceptedKey(later->t, all[i]), true));
        EXPECT_EQ(run({u"check"_s, week}), kExitWarnings);
        EXPECT_EQ(out.count(u" (accepted)\n"_s), 5);
        ASSERT_TRUE(SetWarningAccepted(**db, *key, AcceptedKey(later->t, all[5]), true));
    }
    EXPECT_EQ(run({u"check"_s, week}), kExitOk);
    EXPECT_EQ(out.count(u" (accepted)\n"_s), 6);
    // The same from the command line, by the warning's line.
    EXPECT_EQ(run({u"check"_s, week, u"--reopen"_s, u"2"_s}), kExitWarnings);
    const QString reopened = out.split(u'\n')[1];
    EXPECT_FALSE(reopened.endsWith(u"(accepted)"_s)) << reopened.toStdString();
    EXPECT_EQ(out.count(u" (accepted)\n"_s), 5);
    EXPECT_EQ(run({u"check"_s, week, u"--accept"_s, u"7"_s}), kExitUsage);
    EXPECT_TRUE(err.contains(u"1 to 6"_s)) << err.toStdString();
    EXPECT_EQ(run({u"check"_s, week, u"--accept"_s, u"2"_s}), kExitOk);
    EXPECT_EQ(out.count(u" (accepted)\n"_s), 6);

    // The week before saved over with another week counts no longer.
    ASSERT_TRUE(QFile::remove(before));
    ASSERT_TRUE(QFile::copy(week, before));
    ASSERT_EQ(run({u"rules"_s, u"--days-in-row"_s, u"2"_s}), kExitOk);
    EXPECT_EQ(run({u"check"_s, week}), kExitWarnings);
    const QStringList lines = Lines();
    EXPECT_EQ(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(u"Tuesday: Too many days in a row: 3 (at most 2)"_s)) << line.toStdString();
}

// Time off entered after the week was filled leaves its shift in place and
// names it, with no rule turned on.
TEST_F(CheckCommandTest, AShiftOnADayOffIsNamed) {
    const QString week = app.path(u"week.sch"_s);
    Week(week, u"07/14/96"_s, {1}, 14, 22);
    ASSERT_EQ(run({u"timeoff"_s, u"add"_s, u"2"_s, u"--from"_s, u"07/15/96"_s, u"--to"_s, u"07/15/96"_s}),
              kExitOk)
        << err.toStdString();
    EXPECT_EQ(run({u"check"_s, week}), kExitWarnings) << err.toStdString();
    EXPECT_TRUE(out.contains(u"Baker, Pat: Monday: Time off scheduled"_s)) << out.toStdString();
    EXPECT_FALSE(out.contains(u"Adams, Pat: Monday: Time off"_s)) << out.toStdString();
}

}  // namespace
}  // namespace qv
