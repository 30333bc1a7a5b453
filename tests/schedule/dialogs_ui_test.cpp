/*
 * Drives the dialogs TimeChng and SchdInfo through their widgets, found by object name, and checks
 * what they leave in the tables. Message boxes are answered from app.prompts: an answer is queued
 * before the click that needs it, and asked collects the boxes shown, so its size grows in the
 * course of a test. After a refused OK the result is not Accepted and the week is not changed.
 * Keys and focus are sent as events straight to a widget, so the tests need no active window.
 */
#include "schedule/SchdInfo.h"
#include "schedule/TimeChng.h"

#include "model/format.h"
#include "schedule/week_build.h"
#include "support/find_child.h"
#include "support/test_app.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Find;

// sendEvent delivers at once, so the events may live on the stack and their effect is there on
// return. A QLineEdit inserts the event's text, not its key code, hence the third argument for
// typed digits.
void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Delivers the focus event without moving the real focus; the spin buttons then act on this box.
void Focus(QWidget* w) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
}

TEST(DialogsUi, TimeChngOkStoresTheChosenTimesAndEscapeCancels) {
    test::TestApp app;
    Tables& t = app.t;
    // Day 1 starts at index 9. Stored times are one above the list positions: 7:00a is 15 here and
    // 14 in the combo boxes.
    t.ShiftTimes[9] = 15;  // Monday's shift 1: 7:00a to 3:00p
    t.ShiftTimes[10] = 31;
    t.SchedEmpCount = 1;
    ResetWeekArrays(t);
    t.TimeLabel = SlotTexts();
    app.grid.setRowCount(11);
    // Row 5 is employee 0 and column 2 is day 1, so the dialog edits Sched[0][1].
    app.grid.currentRow = 5;
    app.grid.currentCol = 2;

    {
        TimeChng dialog(app.ctx);
        EXPECT_EQ(dialog.windowTitle(), u"Change Times"_s);
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        auto* from = Find<QComboBox>(dialog, u"Combo1_0"_s);
        auto* to = Find<QComboBox>(dialog, u"Combo1_1"_s);
        auto* ok = Find<QPushButton>(dialog, u"Command1_0"_s);
        ASSERT_TRUE(from && to && ok);
        // Half hours from midnight to midnight with both ends: 2 x 24 + 1 = 49, so 12:00a is in
        // the list twice, at 0 and at 48.
        ASSERT_EQ(from->count(), 49);
        EXPECT_EQ(from->itemText(48), u"12:00a"_s);
        EXPECT_EQ(from->currentText(), u"12:00a"_s);
        EXPECT_TRUE(ok->isDefault());
        // The empty cell as it opens, 12:00a-12:00a: refused, the dialog stays.
        app.prompts.answer(Msg::IdOk);
        ok->click();
        ASSERT_EQ(app.prompts.asked.size(), 1u);
        EXPECT_EQ(app.prompts.asked[0].style, Msg::Exclamation);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(t.Sched[0][1].flag, 0);
        from->setCurrentIndex(18);
        to->setCurrentIndex(35);
        ok->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(app.grid.text(5, 2), u"9:00a-5:30p"_s);
    EXPECT_EQ(t.EmpHours[0], 8.5);
    // 9:00a lies after the start of shift 1 and six hours before its end, so the new times are
    // counted for shift 1.
    EXPECT_EQ(t.Coverage[1][0], 1);

    {
        TimeChng dialog(app.ctx);
        EXPECT_EQ(Find<QComboBox>(dialog, u"Combo1_0"_s)->currentIndex(), 18);
        // An open dialog has taken the shift out of the week. Cancelling must put back the hours,
        // the count and the cell alike.
        EXPECT_EQ(t.EmpHours[0], 0);
        dialog.show();
        Key(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(t.EmpHours[0], 8.5);
    EXPECT_EQ(t.Coverage[1][0], 1);
    EXPECT_EQ(t.Sched[0][1], (ShiftCell{kTrue, 18, 35, 1}));
}

TEST(DialogsUi, SchdInfoSpinsWithArrowsAndButtonsAndRefusesABadDate) {
    test::TestApp app;
    app.t.DeptNames = {u"Sales"_s, u"Kitchen"_s};
    app.t.DeptBudgets = {0, 0};
    app.t.DeptCount = 2;

    SchdInfo dialog(app.ctx, QDate(1994, 1, 1));
    EXPECT_EQ(dialog.windowTitle(), u"Schedule Information"_s);
    auto* combo = Find<QComboBox>(dialog, u"Combo1"_s);
    auto* month = Find<QLineEdit>(dialog, u"Text1_0"_s);
    auto* day = Find<QLineEdit>(dialog, u"Text1_1"_s);
    auto* year = Find<QLineEdit>(dialog, u"Text1_2"_s);
    auto* spin = Find<QWidget>(dialog, u"Spin1"_s);
    auto* ok = Find<QPushButton>(dialog, u"Command1_0"_s);
    ASSERT_TRUE(combo && month && day && year && spin && ok);
    auto* up = spin->findChild<QToolButton*>(u"Spin1_Up"_s);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(month->text(), u"01"_s);
    EXPECT_EQ(year->text(), u"94"_s);

    // The up arrow key in the month box, then the spin button on the day
    // box once it had the focus.
    for (int i = 0; i < 5; ++i)
        Key(month, Qt::Key_Up);
    // Five steps from 1. A stepped value is padded with a blank, while the opening value read 01.
    EXPECT_EQ(month->text(), u" 6"_s);
    Focus(day);
    for (int i = 0; i < 4; ++i)
        up->click();
    EXPECT_EQ(day->text(), u" 5"_s);
    combo->setCurrentIndex(1);

    // A typed year of four digits does not fit: OK says so and stays.
    year->selectAll();
    for (QChar c : u"1994"_s)
        Key(year, Qt::Key_0 + c.digitValue(), QString(c));
    ASSERT_EQ(year->text(), u"1994"_s);
    app.prompts.answer(Msg::IdOk);
    ok->click();
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].style, Msg::Exclamation);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(app.t.WeekOpen);

    // June 7 is a Tuesday: No keeps the dialog open.
    year->setText(u"94"_s);
    day->setText(u" 7"_s);
    app.prompts.answer(Msg::IdNo);
    ok->click();
    ASSERT_EQ(app.prompts.asked.size(), 2u);
    EXPECT_EQ(app.prompts.asked[1].style, Msg::YesNo | Msg::Question);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(app.t.WeekOpen);

    // June 5, 1994 is a Sunday, so OK has nothing to ask and no answer is queued.
    day->setText(u" 5"_s);
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(app.t.WeekStart, u" 6/ 5/94"_s);
    EXPECT_EQ(app.t.SchedDept, 1);
    EXPECT_TRUE(app.t.WeekOpen);
}

TEST(DialogsUi, SchdInfoNamesEachDateFieldAndTheSpinButtonForScreenReaders) {
    test::TestApp app;
    SchdInfo dialog(app.ctx, QDate(1994, 6, 5));
    const auto name = [&](const char* object) {
        // A missing widget or interface gives an empty name, so the check fails with a readable
        // mismatch and not a crash.
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(dialog.findChild<QWidget*>(QLatin1String(object)));
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(name("Text1_0"), u"Starting date, month"_s);
    EXPECT_EQ(name("Text1_1"), u"Starting date, day"_s);
    EXPECT_EQ(name("Text1_2"), u"Starting date, year"_s);
    EXPECT_EQ(name("Spin1_Up"), u"Starting date, next value"_s);
    EXPECT_EQ(name("Spin1_Down"), u"Starting date, previous value"_s);
    EXPECT_EQ(name("Combo1"), u"Department:"_s);  // from its caption
}

TEST(DialogsUi, SchdInfoOffersTheSundayOfTheWeekOfAnotherDay) {
    test::TestApp app;
    app.t.DeptNames = {u"Sales"_s};
    app.t.DeptBudgets = {0};
    app.t.DeptCount = 1;
    SchdInfo dialog(app.ctx, QDate(2026, 12, 22));
    // Yes does two things with one question: it moves the date back to Sunday, December 20, in the
    // day box too, and accepts the dialog.
    app.prompts.answer(Msg::IdYes);
    Find<QPushButton>(dialog, u"Command1_0"_s)->click();
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(u"Tuesday"_s));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(app.t.WeekStart, u"12/20/26"_s);
    EXPECT_EQ(Find<QLineEdit>(dialog, u"Text1_1"_s)->text(), u"20"_s);
}

}  // namespace
}  // namespace qv
