/*
 * Checks that an edit of the week can be taken back and repeated exactly. Each case builds a fresh
 * week, captures its state, runs one edit and makes a change from the captures on either side of
 * it. Undo and redo are then judged by the grid's texts and the coverage table together, so the
 * first capture has to come before the edit.
 */
#include "schedule/week_history.h"

#include "model/format.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/grid_window.h"
#include "schedule/time_change.h"
#include "schedule/week_build.h"
#include "shell/startup.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// Everything the grid shows, cell by cell, then the summary line.
QStringList Shown(const ScheduleGrid& grid) {
    QStringList texts;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < ScheduleGrid::kColumns; ++c)
            texts << grid.text(r, c);
    }
    for (int i = 0; i < 3; ++i)
        texts << grid.summary(i);
    return texts;
}

// A week of the small business with shifts on Sunday and Monday for everyone.
struct Week {
    Week() {
        test::WriteSmallBusiness(app);
        // ASSERT_ macros return from the function and cannot be used in a constructor, so a
        // failure here is recorded and the setup goes on.
        EXPECT_TRUE(StartProgram(app.ctx));
        EXPECT_TRUE(LoadStartupTables(app.ctx).ok());
        ScheduleWindowLoad(app.ctx);
        app.t.WeekStart = u"07/14/96"_s;
        NewSchedule(app.ctx);
        for (int e = 0; e < 3; ++e) {
            for (int d = 0; d < 2; ++d) {
                // Slots are half hours from midnight: the three employees start at 14, 16 and 18
                // (7:00a, 8:00a, 9:00a) and end at 30 (3:00p). Different starts make a shift
                // pasted from another employee visible in the text.
                AddShift(app.t, e, d, 14 + 2 * e, 30, FitShift(app.t, d, 14 + 2 * e));
                app.grid.setText(app.t.FirstEmpRow + e, d + 1, SlotText(14 + 2 * e) + u'-' + SlotText(30));
            }
        }
        RecalcTotals(app.ctx);
    }

    // The edit commands take only the context, so the cell they act on must be selected first. Day
    // 0 is grid column 1.
    void At(int e, int d) {
        app.grid.currentRow = app.t.FirstEmpRow + e;
        app.grid.currentCol = d + 1;
    }

    test::TestApp app;
};

TEST(WeekHistory, UndoAndRedoRestoreTheExactGridOfEveryKindOfChange) {
    const struct {
        const char* name;
        bool whole;
        std::function<void(Week&)> change;
    } cases[] = {
        {"cut", false, [](Week& f) { f.At(0, 1), CutShift(f.app.ctx); }},
        {"delete", false, [](Week& f) { f.At(2, 0), DeleteShift(f.app.ctx); }},
        {"paste over a shift and onto an empty day", false,
         [](Week& f) {
             // Copies 8:00a-3:00p over the 9:00a-3:00p of the third employee, then onto day 4,
             // which the fixture leaves empty.
             f.At(1, 0);
             CopyShift(f.app.ctx);
             f.At(2, 1);
             PasteShift(f.app.ctx);
             f.At(0, 4);
             PasteShift(f.app.ctx);
         }},
        {"changed times", false,
         [](Week& f) {
             f.At(1, 1);
             TimeChange change(f.app.ctx);
             change.accept(18, 38);
         }},
        {"automatic filling", true,
         [](Week& f) {
             // The answer must be waiting before the command asks for it.
             f.app.prompts.answer(Msg::IdOk);
             AutoSchedule(f.app.ctx);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Week fixture;
        Context& ctx = fixture.app.ctx;
        const QStringList before = Shown(fixture.app.grid);
        const auto coverageBefore = fixture.app.t.Coverage;
        const WeekState state = CaptureWeek(ctx);

        c.change(fixture);
        const QStringList after = Shown(fixture.app.grid);
        const auto coverageAfter = fixture.app.t.Coverage;
        // An edit that did nothing would let the undo checks pass without testing anything.
        ASSERT_NE(after, before);
        const WeekChange change(state, CaptureWeek(ctx));
        EXPECT_FALSE(change.empty());
        // A change of a few cells keeps a few rows, not the week.
        if (!c.whole)
            EXPECT_LT(change.bytes(), 4096u);

        change.undo(ctx);
        EXPECT_EQ(Shown(fixture.app.grid), before);
        EXPECT_EQ(fixture.app.t.Coverage, coverageBefore);
        change.redo(ctx);
        EXPECT_EQ(Shown(fixture.app.grid), after);
        EXPECT_EQ(fixture.app.t.Coverage, coverageAfter);
        // A second undo shows that the change can still be used after a redo.
        change.undo(ctx);
        EXPECT_EQ(Shown(fixture.app.grid), before);
    }
}

TEST(WeekHistory, AChangeThatChangedNothingIsEmpty) {
    Week w;
    const WeekState state = CaptureWeek(w.app.ctx);
    w.At(0, 5);  // an empty day: nothing to delete
    DeleteShift(w.app.ctx);
    EXPECT_TRUE(WeekChange(state, CaptureWeek(w.app.ctx)).empty());
}

TEST(HistoryLimit, HundredStepsUnlessTheWeekIsHuge) {
    EXPECT_EQ(HistoryLimit(0), 100);
    EXPECT_EQ(HistoryLimit(50), 100);
    EXPECT_EQ(HistoryLimit(1000), 100);
    // Only a range is fixed here: 10 to 99 steps.
    EXPECT_LT(HistoryLimit(32767), 100);
    EXPECT_GE(HistoryLimit(32767), 10);
}

}  // namespace
}  // namespace qv
