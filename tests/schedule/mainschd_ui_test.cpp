/*
 * Drives the schedule window's grid through its table model and then through a real window with
 * synthesised keys, clicks and wheel turns. The first tests pair a bare ScheduleGrid with a
 * ScheduleModel and watch the signals that pass between them. The rest build a WeekWindow, change
 * the core grid or the view, and check that the other side follows. Row numbers differ between the
 * two: grid row 0 holds the headings, so grid row 5 is model row 4, while column numbers are the
 * same in both.
 */
#include "schedule/MainSchd.h"

#include "model/format.h"
#include "model/tables.h"
#include "schedule/ScheduleModel.h"
#include "schedule/TimeChng.h"
#include "support/UiTestApp.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ScheduleModelUi, PassesTheModelTesterThroughGrowthEditsShrinkAndBatches) {
    ScheduleGrid grid;
    ScheduleModel model(grid);
    // Attached while the grid is still empty, so it sees each later insert, removal and reset. In
    // Fatal mode a breach of the model contract aborts the run at the change that caused it, not
    // at a later EXPECT.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.setRowCount(13);
    // The heading row is no model row: 13 grid rows give 12.
    EXPECT_EQ(model.rowCount(), 12);
    grid.setText(0, 1, u"Sunday"_s);
    grid.setText(5, 2, u"9:00a-5:30p"_s);
    grid.setRowCount(20);
    grid.setRowCount(8);
    {
        // The batch closes with this scope, so the row count is read only after the brace, when
        // the model has caught up: 40 grid rows less the heading make 39.
        ScheduleGrid::Batch batch(grid);
        grid.setRowCount(40);
        grid.setText(30, 3, u"x"_s);
    }
    EXPECT_EQ(model.rowCount(), 39);
    // With no grid rows there is no heading to take off, and the count must stop at 0 rather than
    // reach -1.
    grid.setRowCount(0);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ScheduleModelUi, ShortCoverageCellsStandOutInColour) {
    ScheduleGrid grid;
    ScheduleModel model(grid);
    grid.setRowCount(13);
    // Grid row 3 is the coverage row. The two cells differ only in the "!" after the first number,
    // so the mark alone must decide the colour.
    grid.setText(3, 1, u"  1! / 2 / 0"_s);
    grid.setText(3, 2, u"  1 / 2 / 0"_s);
    grid.setText(5, 1, u"!"_s);  // a mark counts only in the coverage row
    // Takes grid rows and converts them, so the checks below use the same numbers as setText. An
    // invalid QVariant means the model leaves the colour to the view.
    const auto colour = [&model](int gridRow, int col) {
        return model.data(model.index(ScheduleModel::ModelRow(gridRow), col), Qt::ForegroundRole);
    };
    EXPECT_TRUE(colour(3, 1).isValid());
    EXPECT_FALSE(colour(3, 2).isValid());
    EXPECT_FALSE(colour(5, 1).isValid());
    // The shortage must also be available as text, since a colour tells a screen reader nothing.
    EXPECT_FALSE(model.data(model.index(ScheduleModel::ModelRow(3), 1), Qt::AccessibleDescriptionRole)
                     .toString()
                     .isEmpty());
}

TEST(ScheduleModelUi, ForwardsEachGridSignalAsTheSmallestModelChange) {
    ScheduleGrid grid;
    // Sized before the model and the spies exist, so this growth is in none of the counts below.
    grid.setRowCount(13);
    ScheduleModel model(grid);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    grid.setText(5, 2, u"9:00a-5:30p"_s);
    // An ASSERT, because the next lines index into the spy's first entry, which must exist.
    ASSERT_EQ(changed.count(), 1);
    // Top left and bottom right are the same index, so just one cell is repainted: grid row 5
    // becomes model row 4.
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(4, 2));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(4, 2));
    EXPECT_EQ(model.index(4, 2).data().toString(), u"9:00a-5:30p"_s);

    // A write to grid row 0 has to arrive as a header change, since no model index stands for that
    // row.
    grid.setText(0, 8, u"Hours"_s);
    EXPECT_EQ(header.count(), 1);
    EXPECT_EQ(model.headerData(8, Qt::Horizontal).toString(), u"Hours"_s);

    grid.setRowCount(14);
    ASSERT_EQ(inserted.count(), 1);
    // Arguments 1 and 2 are the first and last new row. The model had rows 0 to 11, so the
    // fourteenth grid row comes in as row 12.
    EXPECT_EQ(inserted[0][1].toInt(), 12);
    EXPECT_EQ(inserted[0][2].toInt(), 12);
    grid.setRowCount(11);
    ASSERT_EQ(removed.count(), 1);
    // Going from 14 grid rows to 11 takes the model from 13 rows to 10, so rows 10 to 12 leave in
    // a single signal.
    EXPECT_EQ(removed[0][1].toInt(), 10);
    EXPECT_EQ(removed[0][2].toInt(), 12);

    {
        ScheduleGrid::Batch batch(grid);
        grid.setText(3, 3, u"1 / 0 / 0"_s);
    }
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(changed.count(), 1);  // the batch sent no cell of its own

    // Hours, wage and pay are right-aligned, the rest left.
    for (int col = 0; col < 15; ++col) {
        const auto align = model.index(0, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(bool(align & Qt::AlignRight), col >= 8 && col <= 10) << col;
    }
}

// Holds a whole application with a built week and shortcuts to its schedule window and main grid
// view. The two pointers are borrowed from ui, so they must not be used once the WeekWindow is
// gone.
struct WeekWindow {
    explicit WeekWindow(int employees = 3) {
        // The week is built before the window is fetched, so tests start with a filled grid.
        test::BuildWeek(ui.app, employees);
        schd = ui.main.scheduleWindow();
        grid = schd->grid();
    }
    test::UiTestApp ui;
    MainSchd* schd = nullptr;
    QTableView* grid = nullptr;
};

TEST(MainSchdUi, ShowsTheHeadingsSummaryAndCaptionTheCoreWrote) {
    WeekWindow w;
    ASSERT_NE(w.schd, nullptr);
    EXPECT_EQ(w.schd->objectName(), u"MainSchd"_s);
    EXPECT_EQ(w.grid->objectName(), u"Grid1"_s);
    EXPECT_EQ(w.grid->model()->columnCount(), 15);
    EXPECT_EQ(w.grid->model()->headerData(0, Qt::Horizontal).toString(), u"Employee"_s);
    EXPECT_EQ(w.grid->model()->headerData(7, Qt::Horizontal).toString(), u"Saturday"_s);
    // Model row 4 is the first employee. The comparison is exact, including the space that ends
    // the name.
    EXPECT_EQ(w.grid->model()->index(4, 0).data().toString(), u"Smith, Ann "_s);

    // Widths keep the proportions 1600 : 1300 : 1100.
    EXPECT_NEAR(w.grid->columnWidth(0) * 1300.0 / w.grid->columnWidth(1), 1600, 20);
    // Multiplying by 1300 over the width of column 1 turns pixels back into layout units. The
    // tolerance of 20 absorbs the rounding to whole pixels.
    EXPECT_NEAR(w.grid->columnWidth(8) * 1300.0 / w.grid->columnWidth(1), 1100, 20);
    EXPECT_EQ(w.grid->columnWidth(13), w.grid->columnWidth(8));

    // The indexes in the label names do not run from left to right: Budget is Label1_2 and Actual
    // is Label1_1. Code that looks a caption up by number has to keep this mapping.
    const char* captions[][2] = {{"Label1_0", "Payroll:"},
                                 {"Label1_2", "Budget:"},
                                 {"Label1_1", "Actual:"},
                                 {"Label1_3", "Variance:"}};
    for (const auto& c : captions)
        EXPECT_EQ(w.schd->findChild<QLabel*>(QLatin1String(c[0]))->text(), QLatin1String(c[1]));
    for (int i = 0; i < 3; ++i) {
        auto* value = w.schd->findChild<QLabel*>(QStringLiteral("Label2_%1").arg(i));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text(), w.ui.app.grid.summary(i));
        EXPECT_NE(value->frameShape(), QFrame::NoFrame);
    }
    EXPECT_FALSE(w.ui.app.grid.summary(0).isEmpty());

    // Changes made in the core grid after the window is open must reach the labels and the title
    // with no further call.
    w.ui.app.grid.setSummary(1, u"$5.00"_s);
    EXPECT_EQ(w.schd->findChild<QLabel*>(u"Label2_1"_s)->text(), u"$5.00"_s);
    w.ui.app.grid.setCaption(u"Untitled"_s);
    EXPECT_EQ(w.schd->windowTitle(), u"Untitled"_s);
}

TEST(MainSchdUi, CurrentCellFollowsTheViewAndTheNameColumnStaysInPlace) {
    WeekWindow w;
    // Moving the view's current index writes the position back to the core in grid rows, so model
    // row 6 is stored as 7.
    w.grid->setCurrentIndex(w.grid->model()->index(6, 3));
    EXPECT_EQ(w.ui.app.grid.currentRow, 7);
    EXPECT_EQ(w.ui.app.grid.currentCol, 3);

    auto* fixed = w.schd->findChild<QTableView*>(u"Grid1Fixed"_s);
    ASSERT_NE(fixed, nullptr);
    // Made narrow and low so that both scroll bars have somewhere to go; the checks for values
    // above 0 prove that the view really moved.
    w.schd->resize(300, 300);
    const QRect before = fixed->geometry();
    w.grid->horizontalScrollBar()->setValue(w.grid->horizontalScrollBar()->maximum());
    EXPECT_GT(w.grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(fixed->geometry(), before);
    EXPECT_FALSE(fixed->isColumnHidden(0));
    // The frozen view hides the day columns and shows column 0 alone, which is why it can stay put
    // while the grid slides sideways beneath it.
    EXPECT_TRUE(fixed->isColumnHidden(1));
    // Scrolling down moves both together.
    w.grid->verticalScrollBar()->setValue(w.grid->verticalScrollBar()->maximum());
    EXPECT_GT(w.grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(fixed->verticalScrollBar()->value(), w.grid->verticalScrollBar()->value());
}

// At 5,000 employees a variance of "($162,134.00)" lost its "($" in a field
// of the layout's width, so a loss read as a gain.
TEST(MainSchdUi, SummaryValuesFitTheirAmountsAndNeverOverlap) {
    WeekWindow w;
    const auto piece = [&](const char* name) { return w.schd->findChild<QLabel*>(QLatin1String(name)); };
    // Read before the long amounts go in, as the lower limit for the later check: a field may
    // widen for its text but not shrink below this.
    const int layoutWidth = piece("Label2_0")->width();
    for (const char* amount : {"$1.00", "($162,134.00)", "$12,345,678,901.00", "($99,999,999,999.99)"}) {
        SCOPED_TRACE(amount);
        for (int i = 0; i < 3; ++i)
            w.ui.app.grid.setSummary(i, QLatin1String(amount));
        // The pieces in their order on screen, each value after its caption, except that the
        // Budget caption comes straight after "Payroll:". The overlap check depends on this order.
        const char* order[] = {"Label1_0", "Label1_2", "Label2_0", "Label1_1",
                               "Label2_1", "Label1_3", "Label2_2"};
        int right = 0;
        for (const char* name : order) {
            QLabel* label = piece(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_GE(label->x(), right) << name;
            // Compares the space inside the frame with the drawn width of the text, so the frame's
            // own border does not count as room.
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                << name;
            // QRect::right() is the last pixel inside the rectangle, so one more is the first
            // column the next label may use.
            right = label->geometry().right() + 1;
        }
        EXPECT_GE(piece("Label2_0")->width(), layoutWidth);
    }
}

// Ctrl+End then Ctrl+Home left the first days scrolled away, and a cell
// reached by the keyboard could lie under the frozen name column.
TEST(MainSchdUi, TheCurrentCellIsAlwaysScrolledFullyIntoSight) {
    WeekWindow w;
    w.schd->resize(420, 260);
    // Lets the resize and its layout settle before scroll ranges and cell positions are relied on.
    QApplication::processEvents();
    w.grid->setFocus();
    auto* h = w.grid->horizontalScrollBar();
    auto* v = w.grid->verticalScrollBar();
    const int frozen = w.schd->findChild<QTableView*>(u"Grid1Fixed"_s)->columnWidth(0);
    // visualRect is in viewport coordinates, and the frozen column covers the viewport's left
    // edge. A cell is therefore in sight only from the frozen width onwards, not from 0.
    const auto inSight = [&] {
        const QRect cell = w.grid->visualRect(w.grid->currentIndex());
        return cell.left() >= frozen && cell.right() <= w.grid->viewport()->width() && cell.top() >= 0 &&
               cell.bottom() <= w.grid->viewport()->height();
    };

    w.grid->setCurrentIndex(w.grid->model()->index(0, 1));
    QTest::keyClick(w.grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(h->value(), 0);
    EXPECT_GT(v->value(), 0);
    QTest::keyClick(w.grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);

    // Every column, reached from the far side by the keyboard.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Backtab}) {
        // Column 13 is the last one shown, so the view starts scrolled to the right and each step
        // left has to bring a column out from behind the frozen names.
        w.grid->setCurrentIndex(w.grid->model()->index(6, 13));
        ASSERT_GT(h->value(), 0);
        for (int col = 12; col >= 1; --col) {
            // Backtab is sent with Shift held, as a keyboard delivers it.
            QTest::keyClick(w.grid, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            ASSERT_EQ(w.grid->currentIndex().column(), col);
            EXPECT_TRUE(inSight()) << col << " " << key;
        }
    }
    for (int col = 1; col <= 13; ++col) {
        QTest::keyClick(w.grid, Qt::Key_Tab);
        // Column 0 is left out because it lies beneath its own frozen copy and could never pass
        // inSight.
        if (w.grid->currentIndex().column() > 0)
            EXPECT_TRUE(inSight()) << col;
    }
}

TEST(MainSchdUi, NumbersAlignWithTheirHeadingsAndTheUnavailableMarkIsMuted) {
    WeekWindow w;
    QAbstractItemModel* model = w.grid->model();
    for (int col = 0; col < 15; ++col) {
        const auto cell = model->index(4, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        const auto head =
            model->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Only the horizontal part is compared, so a heading may differ in its vertical alignment.
        EXPECT_EQ(cell & Qt::AlignHorizontal_Mask, head & Qt::AlignHorizontal_Mask) << col;
    }
    // Friday is nobody's day: "**" in the disabled text colour; shifts and
    // names in the normal one.
    const QModelIndex friday = model->index(4, 6);
    ASSERT_EQ(friday.data().toString(), kUnavailableMark);
    EXPECT_EQ(friday.data(Qt::ForegroundRole).value<QBrush>().color(),
              QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
    // No brush at all, rather than a brush in the normal colour: the view then uses its own text
    // colour.
    EXPECT_FALSE(model->index(4, 2).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model->index(4, 0).data(Qt::ForegroundRole).isValid());
    // No empty column without a heading at the right.
    EXPECT_TRUE(w.grid->isColumnHidden(14));
    EXPECT_FALSE(w.grid->isColumnHidden(13));
}

// Nothing told why a day read "**".
TEST(MainSchdUi, TheUnavailableMarkSaysWhyInItsToolTipAndToAScreenReader) {
    WeekWindow w;
    QAbstractItemModel* model = w.grid->model();
    const QModelIndex friday = model->index(4, 6);
    ASSERT_EQ(friday.data().toString(), kUnavailableMark);
    EXPECT_EQ(friday.data(Qt::ToolTipRole).toString(), u"Not available on Friday (permanent availability)"_s);
    EXPECT_EQ(friday.data(Qt::AccessibleDescriptionRole), friday.data(Qt::ToolTipRole));
    // A shift written over the mark takes its reason away.
    w.ui.app.grid.setText(5, 6, u"9:00a-5:00p"_s);
    // The index taken above still serves, since writing text moves no rows. Grid row 5, column 6
    // is the same cell as model row 4, column 6.
    EXPECT_FALSE(friday.data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model->index(4, 2).data(Qt::ToolTipRole).isValid());
}

// With many employees the dates, requirements and coverage scrolled away
// with them.
TEST(MainSchdUi, TheRowsAboveTheEmployeesStayInSightAsTheGridScrollsDown) {
    // Sixty employees make the grid far taller than the window, so the rows above them would
    // scroll out of sight if they were not frozen.
    WeekWindow w(60);
    w.schd->resize(500, 300);
    QApplication::processEvents();
    auto* top = w.schd->findChild<QTableView*>(u"Grid1Top"_s);
    auto* corner = w.schd->findChild<QTableView*>(u"Grid1Corner"_s);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(top->model(), w.grid->model());
    // The shared selection model is what makes a click in the band move the grid's current cell as
    // well.
    EXPECT_EQ(top->selectionModel(), w.grid->selectionModel());
    EXPECT_FALSE(top->accessibleName().isEmpty());
    EXPECT_FALSE(corner->accessibleName().isEmpty());
    // Three frozen rows, model rows 0 to 2, taken to be as high as row 0.
    const int band = 3 * w.grid->rowHeight(0);
    // Asks the view which row is drawn at a given height, which shows the real scroll position
    // rather than what the scroll bar reports.
    const auto rowAt = [](QTableView* view, int y) { return view->indexAt(QPoint(5, y)).row(); };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(top->isVisible());
        EXPECT_EQ(top->height(), band);
        EXPECT_EQ(top->y(), w.grid->viewport()->y());
        // The band shows the date, requirement and coverage rows, its corner
        // their labels, whatever the grid's scroll position.
        EXPECT_EQ(rowAt(top, 1), 0);
        EXPECT_EQ(rowAt(top, band - 1), 2);
        EXPECT_EQ(rowAt(corner, band / 2), 1);
        EXPECT_EQ(corner->indexAt(QPoint(5, 1)).data().toString(), u"MAIN"_s);
        // The current cell is never under the band.
        const QRect cell = w.grid->visualRect(w.grid->currentIndex());
        EXPECT_GE(cell.top(), band);
        EXPECT_LE(cell.bottom(), w.grid->viewport()->height());
    };
    w.grid->setFocus();
    w.grid->setCurrentIndex(w.grid->model()->index(4, 2));
    check("at the top");
    QTest::keyClick(w.grid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_GT(w.grid->verticalScrollBar()->value(), 0);
    w.grid->horizontalScrollBar()->setValue(w.grid->horizontalScrollBar()->maximum());
    check("at the end");
    // The band follows the grid sideways so that its days stay above the right columns, but its
    // own vertical position must remain 0.
    EXPECT_EQ(top->horizontalScrollBar()->value(), w.grid->horizontalScrollBar()->value());
    EXPECT_EQ(top->verticalScrollBar()->value(), 0);
    // A click on a frozen cell leaves the grid where it is.
    const int scrolled = w.grid->verticalScrollBar()->value();
    // Column 12 lies near the right end, where the grid has just been scrolled, so the cell can be
    // clicked.
    const QModelIndex requirement = top->model()->index(1, 12);
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, top->visualRect(requirement).center());
    EXPECT_EQ(w.grid->currentIndex(), requirement);
    EXPECT_EQ(w.grid->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(rowAt(top, 1), 0);
    // The wheel over them turns the grid, not the band.
    QWheelEvent wheel(QPointF(20, 5), top->viewport()->mapToGlobal(QPointF(20, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle of 120 is one notch away from the user, which scrolls up, so the grid's value must
    // fall while the band still begins at row 0.
    QApplication::sendEvent(top->viewport(), &wheel);
    EXPECT_LT(w.grid->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(rowAt(top, 1), 0);
    // Back up by the keyboard: every employee row comes out from under it.
    w.grid->setCurrentIndex(w.grid->model()->index(30, 2));
    // Each step is checked, since a row hidden under the band for just one position would be
    // missed by looking only at the end.
    for (int r = 29; r >= 4; --r) {
        QTest::keyClick(w.grid, Qt::Key_Up);
        ASSERT_EQ(w.grid->currentIndex().row(), r);
        check("going up");
    }
    // Into the band: the grid shows its first employees again.
    QTest::keyClick(w.grid, Qt::Key_Up);
    QTest::keyClick(w.grid, Qt::Key_Up);
    // Two steps from row 4 lead through row 3 to row 2, the lowest row in the band. It is always
    // visible there, so the grid must be told to go back to its top.
    EXPECT_EQ(w.grid->currentIndex().row(), 2);
    EXPECT_EQ(w.grid->verticalScrollBar()->value(), 0);
}

TEST(MainSchdUi, GridHeightIsWhatTheSummaryLeavesAndNeverNegative) {
    WeekWindow w;
    w.schd->resize(500, 400);
    // The grid gets what is left of the 400 pixels after the summary and the labour strip.
    EXPECT_EQ(w.grid->height(), 400 - w.schd->summaryHeight() - w.schd->labourStripHeight());
    w.schd->resize(500, w.schd->summaryHeight() / 2);
    // Half the summary's height leaves a negative remainder, which has to become 0.
    EXPECT_EQ(w.grid->height(), 0);
}

TEST(MainSchdUi, DoubleClickMarksTheWeekChangedAndOpensChangeTimesOnlyOnADayCell) {
    WeekWindow w;
    // A name cell: no dialog, still changed.
    test::ClickCell(w.grid, 6, 0, true);
    EXPECT_TRUE(w.ui.app.t.Dirty);

    // Cleared so that the second double click must set the flag by itself.
    w.ui.app.t.Dirty = false;
    bool shown = false;
    // Armed before the double click, because the modal dialog has to be answered while that click
    // is still being handled.
    test::WhenModal<TimeChng>(shown, [](TimeChng& d) { d.reject(); });
    test::ClickCell(w.grid, 5, 2, true);
    EXPECT_TRUE(shown);
    // Cancelling the dialog does not take the mark back: the double click alone counts as a
    // change.
    EXPECT_TRUE(w.ui.app.t.Dirty);
    // 9:00a to 5:30p is 8.5 hours, a value a float holds exactly, so plain equality works.
    EXPECT_EQ(w.ui.app.t.EmpHours[0], 8.5F);  // Cancel gave the hours back
}

TEST(MainSchdUi, TheKeyboardClicksAndDoubleClicksTheCurrentCell) {
    WeekWindow w;
    // Asks for the command's state afresh on each call, so it shows whether the last key press
    // updated it.
    const auto cut = [&] { return w.ui.app.commands.enabled(Command::Cut); };
    w.grid->setFocus();
    // The edit commands follow the current cell however it moves.
    w.grid->setCurrentIndex(w.grid->model()->index(4, 1));  // grid row 5, Sunday: no shift
    EXPECT_FALSE(cut());
    QTest::keyClick(w.grid, Qt::Key_Right);  // Monday, 9:00a-5:30p
    EXPECT_TRUE(cut());
    QTest::keyClick(w.grid, Qt::Key_Down);  // Jones has no Monday shift
    EXPECT_FALSE(cut());
    QTest::keyClick(w.grid, Qt::Key_Up);
    QTest::keyClick(w.grid, Qt::Key_Tab);
    EXPECT_FALSE(cut());
    QTest::keyClick(w.grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(cut());
    // Home goes to the name column, which has no shift to cut; two steps right then lead back to
    // Monday.
    QTest::keyClick(w.grid, Qt::Key_Home);
    EXPECT_FALSE(cut());
    QTest::keyClick(w.grid, Qt::Key_Right);
    QTest::keyClick(w.grid, Qt::Key_Right);
    QTest::keyClick(w.grid, Qt::Key_Space);
    EXPECT_TRUE(cut());

    // The current cell is still Smith's Monday, so either key must act as a double click on it
    // would.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_F2}) {
        w.ui.app.t.Dirty = false;
        bool shown = false;
        test::WhenModal<TimeChng>(shown, [](TimeChng& d) { d.reject(); });
        QTest::keyClick(w.grid, key);
        EXPECT_TRUE(shown) << key;
        EXPECT_TRUE(w.ui.app.t.Dirty) << key;
    }
}

// The grid's own menu, from the mouse or the keyboard, acts on the cell it
// was opened on and offers what the Edit menu would.
TEST(MainSchdUi, TheContextMenuOffersTheCellsEditsByMouseAndKeyboard) {
    WeekWindow w;
    w.grid->setFocus();
    w.grid->setCurrentIndex(w.grid->model()->index(4, 2));  // Smith's Monday shift
    QStringList seen;
    std::map<QString, bool> enabled;
    // Must be called before the key or click that opens the menu: the timer fires once the menu is
    // up and picks the entry from there. The name is copied into the timer's lambda, because the
    // caller's string is gone by then.
    const auto choose = [&](const QString& pick) {
        QTimer::singleShot(0, [&, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            seen.clear();
            enabled.clear();
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                seen << a->objectName();
                // Records the states as the menu opened, before the pick changes the clipboard or
                // the cell.
                enabled[a->objectName()] = a->isEnabled();
            }
            QAction* a = menu->findChild<QAction*>(pick);
            if (a && a->isEnabled())
                menu->setActiveAction(a);
            // An entry that is absent or disabled ends in Escape, so the menu closes and the test
            // goes on to its checks.
            QTest::keyClick(menu, a && a->isEnabled() ? Qt::Key_Return : Qt::Key_Escape);
        });
    };

    choose(u"GridCopy"_s);
    QTest::keyClick(w.grid, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(seen, (QStringList{u"GridChangeTimes"_s, u"GridCut"_s, u"GridCopy"_s, u"GridPaste"_s,
                                 u"GridDelete"_s}));
    // Nothing had been copied when this menu opened; the copy it carries out is what enables paste
    // in the next one.
    EXPECT_FALSE(enabled[u"GridPaste"_s]);
    EXPECT_EQ(w.ui.app.clipboard.value, u"9:00a-5:30p"_s);

    // The Menu key on Jones's empty Monday: paste now, nothing to cut.
    QTest::keyClick(w.grid, Qt::Key_Down);
    choose(u"GridPaste"_s);
    QTest::keyClick(w.grid, Qt::Key_Menu);
    EXPECT_FALSE(enabled[u"GridCut"_s]);
    EXPECT_TRUE(enabled[u"GridPaste"_s]);
    // Jones is in grid row 6, one below Smith, so the paste went to the cell the menu was opened
    // on.
    EXPECT_EQ(w.ui.app.grid.text(6, 2), u"9:00a-5:30p"_s);
    EXPECT_TRUE(w.ui.app.t.Dirty);

    // A right click makes the cell under the pointer current first.
    const QModelIndex brown = w.grid->model()->index(6, 2);
    choose(u"GridDelete"_s);
    // Sent while Jones's cell is still current, so deleting Brown's shift proves that the click
    // moved the current cell first.
    QContextMenuEvent click(QContextMenuEvent::Mouse, w.grid->visualRect(brown).center(),
                            w.grid->viewport()->mapToGlobal(w.grid->visualRect(brown).center()));
    QApplication::sendEvent(w.grid->viewport(), &click);
    EXPECT_EQ(w.grid->currentIndex(), brown);
    EXPECT_EQ(w.ui.app.grid.text(7, 2), QString());
    // Brown's grid row 7 less the first employee row 5 gives index 2.
    EXPECT_EQ(w.ui.app.t.EmpHours[2], 0.0F);
}

TEST(MainSchdUi, ClosingAsksAndEndsTheProgramUnlessCancelled) {
    for (const int answer : {Msg::IdCancel, Msg::IdNo}) {
        // A new window for each answer, so the prompt list and the signal counts start from
        // nothing.
        WeekWindow w;
        w.ui.app.t.Dirty = true;
        QSignalSpy end(w.schd, &MainSchd::programEnd);
        QSignalSpy quit(&w.ui.main, &MDIMain::quitRequested);
        w.ui.app.prompts.answer(answer);
        // Through the window's frame, as its close button does.
        auto* frame = qobject_cast<QMdiSubWindow*>(w.schd->parentWidget());
        ASSERT_NE(frame, nullptr);
        // close() returns true only if the window accepted it. No closes without saving, while
        // Cancel must leave the window open and both signals unsent.
        EXPECT_EQ(frame->close(), answer == Msg::IdNo) << answer;
        EXPECT_EQ(end.count(), answer == Msg::IdNo ? 1 : 0);
        EXPECT_EQ(quit.count(), answer == Msg::IdNo ? 1 : 0);
        ASSERT_EQ(w.ui.app.prompts.asked.size(), 1U);
        EXPECT_EQ(w.ui.app.prompts.asked[0].text, u"Save changes to file?"_s);
        // The recent-file list is written by File > Exit only.
        EXPECT_EQ(w.ui.app.settings.ReadINIString(u" 0"_s, u"none"_s), u"none"_s);
    }
}

}  // namespace
}  // namespace qv
