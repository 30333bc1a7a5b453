/*
 * Drives the graph window and its dialogs by menu action, button and key, and checks the charts,
 * files, clipboard contents and printed pages that come out. The window tests share a fixture that
 * owns the whole application, and typically open a graph through the menu commands and act on the
 * window they get back. Dialogs run modally inside trigger(), so a WhenModal handler has to be set
 * before the action that opens the dialog. Prompts are scripted in the same order: the file name
 * or answer is queued first, then the call that asks for it. Chart layout is checked apart from
 * the window's pixels, by drawing onto canvases that keep the texts they are given.
 */
#include "graphs/GraphDat.h"
#include "graphs/GraphOpt.h"
#include "graphs/TestGrap.h"
#include "graphs/WmfCanvas.h"
#include "reports/PrintPreview.h"
#include "reports/QtPrinter.h"

#include "model/tables.h"
#include "program/HelpViewer.h"
#include "shell/MainCommands.h"
#include "shell/menu_table.h"
#include "support/UiTestApp.h"
#include "support/file_size_limit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::UiTestApp;
using test::WhenModal;

// GoogleTest makes a new fixture object for each test, so settings, prompts and windows left in ui
// by one test do not reach the next.
class GraphWindow : public ::testing::Test {
protected:
    GraphWindow() {
        test::BuildWeek(ui.app, 3);
        // EmpPay's enabled state also sets the length of the data type list: 7 rows with it, 2
        // without, as the data type test checks.
        ui.app.commands.setEnabled(Command::EmpPay, true);
        ui.app.commands.setEnabled(Command::ShiftCoverage, true);
    }

    // Enables the command first, so a test can ask for a graph without bringing the program into a
    // state that would enable it. The pointer is borrowed: once the window is closed and its
    // deferred delete has run, it must not be used, and show() has to be called again.
    TestGrap* show(Command c) {
        ui.app.commands.setEnabled(c, true);
        ui.main.commands()->run(c);
        return ui.main.commands()->graphWindow();
    }

    // Runs the options dialog, lets change set its controls, then clicks
    // the button (0 OK, 1 Cancel).
    void options(TestGrap* w, const std::function<void(GraphOpt&)>& change, int button) {
        // Stays false if no dialog appears, which would otherwise go unnoticed, since the checks
        // inside change would then not run at all.
        bool shown = false;
        WhenModal<GraphOpt>(shown, [change, button](GraphOpt& d) {
            change(d);
            // The click ends the modal dialog. Without it trigger() below would not return.
            d.findChild<QPushButton*>(u"Command1_%1"_s.arg(button))->click();
        });
        w->findChild<QAction*>(u"mnuSettings"_s)->trigger();
        EXPECT_TRUE(shown);
    }

    // A file that cannot be opened reads as empty, just like an empty file, so callers have to
    // check the size or the contents.
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    UiTestApp ui;
};

TEST_F(GraphWindow, EachGraphsMenuItemShowsItsKindInTheOneGraphWindow) {
    // The order matters: a command's index here is the kind its graph must report, from 0 for
    // DeptBudgets to 6 for ShiftReqCov.
    const Command items[] = {Command::DeptBudgets, Command::DeptGraph,     Command::EmpHours,
                             Command::EmpPay,      Command::ShiftCoverage, Command::ShiftReqGraph,
                             Command::ShiftReqCov};
    TestGrap* first = nullptr;
    for (int kind = 0; kind < 7; ++kind) {
        TestGrap* w = show(items[kind]);
        ASSERT_NE(w, nullptr);
        if (!first)
            first = w;
        EXPECT_EQ(w, first);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->windowTitle(), u"Graph"_s);
        EXPECT_EQ(w->kind(), kind);
        EXPECT_EQ(w->data().title.isEmpty(), false);
    }
    // The loop ended with kind 6, and first is still the window showing it, so its title is now
    // that of the last graph.
    EXPECT_EQ(first->data().title, u"Shift Req. vs. Coverage"_s);
    EXPECT_EQ(first->chart().chartType, 3);  // 2D bar before any choice
}

// F1 in the graph window, and in its options, shows the help page of the
// menu item that showed the graph.
TEST_F(GraphWindow, F1ShowsTheTopicOfTheGraphShown) {
    const QString shipped = QStringLiteral(QV_SOURCE_DIR "/data/quorvant.hlp");
    // QFile::copy() does not overwrite, so a help file already there has to go first. There may be
    // none, so the result is not checked.
    QFile::remove(ui.app.t.HelpFile);
    ASSERT_TRUE(QFile::copy(shipped, ui.app.t.HelpFile));
    // Gives 0 for a command that no menu item carries; the ASSERT_GT below turns that into a
    // failure.
    const auto topicOf = [](Command c) {
        for (const MenuDef& menu : MainMenus()) {
            for (const MenuItemDef& item : menu.items) {
                if (item.command == c)
                    return item.helpTopic;
            }
        }
        return 0;
    };
    for (const Command c : {Command::DeptBudgets, Command::DeptGraph, Command::EmpHours, Command::EmpPay,
                            Command::ShiftCoverage, Command::ShiftReqGraph, Command::ShiftReqCov}) {
        TestGrap* w = show(c);
        ASSERT_NE(w, nullptr);
        const int topic = topicOf(c);
        ASSERT_GT(topic, 0);
        // The window is the same one throughout the loop. With old viewers gone, the one found
        // after F1 can only come from this key press.
        for (HelpViewer* old : w->findChildren<HelpViewer*>())
            delete old;
        // As the user would: in the graph window, not the main window.
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_F1);
        auto* help = w->findChild<HelpViewer*>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->currentTopic(), topic);
        delete help;
    }
    // The options dialog, with the last graph shown.
    bool shown = false;
    WhenModal<GraphOpt>(shown, [](GraphOpt& d) {
        QTest::keyClick(&d, Qt::Key_F1);
        auto* help = d.findChild<HelpViewer*>();
        // Not an ASSERT: that would leave the handler at once, before the click on Cancel, and the
        // dialog would stay open with trigger() waiting for it.
        EXPECT_NE(help, nullptr);
        if (help)
            EXPECT_EQ(help->currentTopic(), 49);
        d.findChild<QPushButton*>(u"Command1_1"_s)->click();
    });
    show(Command::ShiftReqCov)->findChild<QAction*>(u"mnuSettings"_s)->trigger();
    EXPECT_TRUE(shown);
}

// A row of the combo box is not a chart type: row 2 gives chartType 3 and row 4 gives 6.
TEST_F(GraphWindow, OptionsFirstOkGivesA2DBarAndTheDialogKeepsItsControlsUntilTheWindowCloses) {
    TestGrap* w = show(Command::DeptBudgets);
    options(
        w, [](GraphOpt& d) { EXPECT_EQ(d.findChild<QComboBox*>(u"Combo1"_s)->currentIndex(), 2); }, 0);
    EXPECT_EQ(w->chart().chartType, 3);

    // Line, both grid lines, colour print and bitmaps.
    options(
        w,
        [](GraphOpt& d) {
            d.findChild<QComboBox*>(u"Combo1"_s)->setCurrentIndex(4);
            d.findChild<QCheckBox*>(u"Check3D1_0"_s)->setChecked(true);
            d.findChild<QCheckBox*>(u"Check3D1_1"_s)->setChecked(true);
            // These two radio buttons belong to separate groups: both are still checked when the
            // dialog is loaded again at the end of this test.
            d.findChild<QRadioButton*>(u"Option3D1_1"_s)->setChecked(true);
            d.findChild<QRadioButton*>(u"Option3D1_2"_s)->setChecked(true);
        },
        0);
    EXPECT_EQ(w->chart().chartType, 6);
    EXPECT_EQ(w->chart().gridLines, 3);
    // Print type and draw mode are kept in the application's tables, so they outlive the window.
    // The combo box choice does not: a new window starts at row 2 again.
    EXPECT_EQ(ui.app.t.GraphPrintType, 1);
    EXPECT_EQ(ui.app.t.GraphDrawMode, 3);
    EXPECT_EQ(w->chart().drawMode, 3);

    // Cancel applies nothing, but the controls stay as left.
    options(
        w, [](GraphOpt& d) { d.findChild<QComboBox*>(u"Combo1"_s)->setCurrentIndex(0); }, 1);
    EXPECT_EQ(w->chart().chartType, 6);
    // Opens the dialog once more just to look: row 0, refused a moment ago, is still selected
    // although the chart kept type 6.
    options(
        w, [](GraphOpt& d) { EXPECT_EQ(d.findChild<QComboBox*>(u"Combo1"_s)->currentIndex(), 0); }, 1);

    // Save As now offers bitmaps.
    ui.app.prompts.chooseFile(std::nullopt);
    // With no file chosen, the recorded file dialog is all there is to look at; its default
    // extension tells which format was on offer.
    w->SaveGraphAs();
    EXPECT_EQ(ui.app.prompts.fileDialogs.back().defaultExt, u"bmp"_s);

    // A new window loads the dialog afresh: 2D Bar selected, the settings
    // ticked as they stand.
    w->CloseGraph();
    QApplication::processEvents();
    // processEvents() alone does not deliver deferred deletes, so they are sent by hand. The old
    // window must be gone before show() runs, or the dialog would not be loaded afresh.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = show(Command::DeptBudgets);
    options(
        w,
        [](GraphOpt& d) {
            EXPECT_EQ(d.findChild<QComboBox*>(u"Combo1"_s)->currentIndex(), 2);
            EXPECT_TRUE(d.findChild<QRadioButton*>(u"Option3D1_1"_s)->isChecked());
            EXPECT_TRUE(d.findChild<QRadioButton*>(u"Option3D1_2"_s)->isChecked());
        },
        1);
}

TEST_F(GraphWindow, DataTypeListFollowsTheWeekAndNoSelectionChangesNothing) {
    TestGrap* w = show(Command::DeptBudgets);
    // The cases run in order on one window, each starting from the kind the last one left. OK
    // without a selection keeps kind 0; row 1 with OK gives kind 1; row 4 with Cancel sets the
    // choice back to -1 and keeps kind 1; row 6 with OK gives kind 6. Reordering them changes the
    // expected kinds.
    const struct {
        bool week;
        int row;  // -1: none selected
        int button;
        int choice;
        int kind;
        int rows;
    } cases[] = {
        {false, -1, 0, -1, 0, 2},
        {false, 1, 0, 1, 1, 2},
        {true, 4, 1, -1, 1, 7},
        {true, 6, 0, 6, 6, 7},
    };
    for (const auto& c : cases) {
        // Set before the dialog opens, as the list takes its rows from this: 2 when disabled, 7
        // when enabled.
        ui.app.commands.setEnabled(Command::EmpPay, c.week);
        int rows = 0;
        bool shown = false;
        WhenModal<GraphDat>(shown, [&rows, c](GraphDat& d) {
            auto* list = d.findChild<QListWidget*>(u"List1"_s);
            rows = list->count();
            if (c.row >= 0)
                list->setCurrentRow(c.row);
            d.findChild<QPushButton*>(u"Command1_%1"_s.arg(c.button))->click();
        });
        w->findChild<QAction*>(u"mnuDataType"_s)->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(ui.app.t.GraphDataChoice, c.choice);
        EXPECT_EQ(w->kind(), c.kind);
    }
}

TEST_F(GraphWindow, ADoubleClickedRowChoosesItsKind) {
    TestGrap* w = show(Command::DeptBudgets);
    bool shown = false;
    WhenModal<GraphDat>(shown, [](GraphDat& d) {
        auto* list = d.findChild<QListWidget*>(u"List1"_s);
        list->setCurrentRow(5);
        // Emits the signal itself instead of placing a mouse click. No button is pressed
        // afterwards, so the double click alone has to accept the dialog, or trigger() would not
        // return.
        emit list->itemDoubleClicked(list->item(5));
    });
    w->findChild<QAction*>(u"mnuDataType"_s)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->kind(), 5);
    EXPECT_EQ(w->data().title, u"Shift Requirements - Main"_s);
}

TEST_F(GraphWindow, ShiftCoverageDrawsAsAMetafileUntilTheWindowIsResized) {
    // The setting asks for mode 3, yet this graph opens in mode 2. The extension on offer follows
    // the mode the chart is drawn in, not the setting: wmf for 2, bmp for 3.
    ui.app.t.GraphDrawMode = 3;
    TestGrap* w = show(Command::ShiftCoverage);
    EXPECT_EQ(w->chart().drawMode, 2);
    ui.app.prompts.chooseFile(std::nullopt);
    w->SaveGraphAs();
    EXPECT_EQ(ui.app.prompts.fileDialogs.back().defaultExt, u"wmf"_s);
    // The new size has to differ from the old one, as Qt sends no resize event for an unchanged
    // size.
    w->resize(w->size() + QSize(40, 30));
    EXPECT_EQ(w->chart().drawMode, 3);
    ui.app.prompts.chooseFile(std::nullopt);
    w->SaveGraphAs();
    EXPECT_EQ(ui.app.prompts.fileDialogs.back().defaultExt, u"bmp"_s);
}

TEST_F(GraphWindow, SavedMetafilesAndBitmapsOpenElsewhereAndNoKeepsAnExistingFile) {
    TestGrap* w = show(Command::EmpPay);
    const QString wmf = ui.app.path(u"pay.wmf"_s);
    ui.app.prompts.chooseFile(wmf);
    w->SaveGraphAs();
    const QByteArray bytes = readFile(wmf);
    // The placeable header takes 22 bytes and the metafile header 18, so a file of more than 40
    // bytes holds something after them. A missing file reads as empty and stops the test here.
    ASSERT_GT(bytes.size(), 40);
    EXPECT_EQ(bytes.left(4), QByteArray("\xD7\xCD\xC6\x9A", 4));  // the placeable header's key

    const QString wmf2svg = QStandardPaths::findExecutable(u"wmf2svg"_s);
    // The converter is a requirement of this test: without it the test fails and is not skipped.
    ASSERT_FALSE(wmf2svg.isEmpty()) << "wmf2svg (libwmf-bin) is needed";
    QProcess convert;
    const QString svg = ui.app.path(u"pay.svg"_s);
    convert.start(wmf2svg, {u"-o"_s, svg, wmf});
    // Also false if the program did not start. The exit code means something only after the
    // process has finished.
    ASSERT_TRUE(convert.waitForFinished(20000));
    EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QByteArray drawn = readFile(svg);
    EXPECT_TRUE(drawn.contains("<svg")) << drawn.left(200).toStdString();
    // The title has to come through as readable text, not as drawn outlines.
    EXPECT_TRUE(drawn.contains("Employee Pay"));

    // Answered No: the file stays as it was.
    ui.app.prompts.chooseFile(wmf);
    // The file exists by now, so a second prompt follows the file dialog. Its answer has to be
    // queued before SaveGraphAs() is called.
    ui.app.prompts.answer(Msg::IdNo);
    w->resize(w->size() + QSize(50, 0));  // a different picture, were it written
    ui.app.t.GraphDrawMode = 2;
    w->SaveGraphAs();
    EXPECT_EQ(readFile(wmf), bytes);

    // The mode is set before the resize because a resize is what makes the chart take up the
    // setting, as the shift coverage test shows.
    ui.app.t.GraphDrawMode = 3;
    w->resize(w->size() + QSize(10, 10));
    const QString bmp = ui.app.path(u"pay.bmp"_s);
    ui.app.prompts.chooseFile(bmp);
    w->SaveGraphAs();
    const QImage image(bmp, "BMP");
    EXPECT_EQ(image.size(), w->pictureSize());
    EXPECT_EQ(w->findChild<QWidget*>(u"Graph1"_s)->size(), w->pictureSize());
    // Proves that the No above was really asked for. Had the save given up earlier for some other
    // reason, the file would have stayed unchanged too.
    EXPECT_TRUE(ui.app.prompts.exhausted());
}

TEST_F(GraphWindow, AFailedWriteSaysWhichFileAndWhy) {
    TestGrap* w = show(Command::DeptBudgets);
    // The folder does not exist, so the file cannot be opened for writing. The answer queued below
    // closes the message that reports it.
    const QString path = ui.app.path(u"no such folder/graph.wmf"_s);
    ui.app.prompts.chooseFile(path);
    ui.app.prompts.answer(Msg::IdOk);
    w->SaveGraphAs();
    // Must hold before asked[0] is read.
    ASSERT_EQ(ui.app.prompts.asked.size(), 1U);
    EXPECT_TRUE(ui.app.prompts.asked[0].text.contains(path)) << ui.app.prompts.asked[0].text.toStdString();
    EXPECT_EQ(ui.app.prompts.asked[0].style, Msg::Exclamation);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GraphWindow, EveryChartTypeMakesAMetafileThatLibwmfReads) {
    const QString wmf2svg = QStandardPaths::findExecutable(u"wmf2svg"_s);
    ASSERT_FALSE(wmf2svg.isEmpty());
    for (int kind : {3, 6}) {
        // Takes the data straight from the tables, so no window is opened for these charts.
        const ChartData data = BuildGraph(ui.app.t, kind);
        for (int type : {1, 2, 3, 4, 6, 8}) {
            for (bool mono : {false, true}) {
                SCOPED_TRACE(testing::Message() << kind << " " << type << " " << mono);
                const QString path = ui.app.path(u"chart.wmf"_s);
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(ChartMetafile(data, ChartLook{type, 3, mono}, QSize(500, 360)));
                // The bytes have to reach the disk before another process reads the file.
                f.close();
                QProcess convert;
                convert.start(wmf2svg, {u"-o"_s, ui.app.path(u"chart.svg"_s), path});
                ASSERT_TRUE(convert.waitForFinished(20000));
                EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString()
                                                 << convert.readAllStandardOutput().toStdString();
                EXPECT_TRUE(readFile(ui.app.path(u"chart.svg"_s)).contains("<svg"));
            }
        }
    }
}

// Records what a chart draws and the boxes its texts take, measuring texts
// as 7 units a letter or, when asked, with the chart's real font.
class RecordingCanvas final : public ChartCanvas {
public:
    explicit RecordingCanvas(bool realFont = false) : realFont_(realFont) {}
    void setPen(const QColor&, double, Qt::PenStyle) override {}
    void setBrush(const QColor&, Qt::BrushStyle) override {}
    void polygon(const QPolygonF&) override { ++shapes; }
    void polyline(const QPolygonF&) override { ++shapes; }
    void setFont(double pixelHeight, bool bold) override { font_ = ChartFont(pixelHeight, bold); }
    void setTextColor(const QColor&) override {}
    // With the fixed measure "Able" takes 4 x 7 = 28 by 14, whatever fonts are installed. The real
    // font is the one last given to setFont(), so the call order matters.
    QSizeF textSize(const QString& text) const override {
        if (!realFont_)
            return {7.0 * static_cast<double>(text.size()), 14};
        const QFontMetricsF fm(font_);
        return {fm.horizontalAdvance(text), fm.height()};
    }
    void text(const QPointF& topLeft, const QString& text) override {
        texts.emplace_back(topLeft, textSize(text));
        strings.push_back(text);
    }
    // The text runs upwards from its bottom left corner, so width and height change places. Five
    // letters at (10, 100) measure 35 by 14 and take the box from (10, 65), 14 wide and 35 high.
    void textUp(const QPointF& bottomLeft, const QString& text) override {
        const QSizeF size = textSize(text);
        texts.emplace_back(QPointF(bottomLeft.x(), bottomLeft.y() - size.width()),
                           QSizeF(size.height(), size.width()));
        strings.push_back(text);
    }

    int shapes = 0;
    // Runs in step with strings: entry i of both belongs to the same text. The failure messages
    // rely on it.
    std::vector<QRectF> texts;
    QStringList strings;

private:
    bool realFont_;
    // Set from the start, so that a text can be measured before the first setFont().
    QFont font_ = ChartFont(12, false);
};

TEST(DrawChart, ValueLabelsTakeTheUsersDecimalSign) {
    ChartData hours;
    hours.title = u"Employee Hours"_s;
    hours.sets = 1;
    hours.points = 2;
    hours.values = {0.5, 2.5};
    hours.labels = {u"Able"_s, u"Baker"_s};
    hours.legends = {QString()};
    // Keeps just the strings, since position plays no part here. The fixed text size makes the
    // layout independent of installed fonts.
    class Texts final : public ChartCanvas {
    public:
        void setPen(const QColor&, double, Qt::PenStyle) override {}
        void setBrush(const QColor&, Qt::BrushStyle) override {}
        void polygon(const QPolygonF&) override {}
        void polyline(const QPolygonF&) override {}
        void setFont(double, bool) override {}
        void setTextColor(const QColor&) override {}
        QSizeF textSize(const QString& text) const override {
            return {7.0 * static_cast<double>(text.size()), 14};
        }
        void text(const QPointF&, const QString& text) override { texts << text; }
        void textUp(const QPointF&, const QString& text) override { texts << text; }
        QStringList texts;
    };
    for (const char* sign : {".", ","}) {
        SCOPED_TRACE(sign);
        Texts canvas;
        ChartLook look{3, 1, false};
        look.decimalPoint = QLatin1String(sign);
        DrawChart(canvas, QRectF(0, 0, 640, 480), hours, look);
        // The value 0.5 must appear as a label with the sign in it: "0.5" in the first round,
        // "0,5" in the second.
        const QString half = u"0"_s + QLatin1String(sign) + u"5"_s;
        EXPECT_TRUE(canvas.texts.contains(half)) << canvas.texts.join(u' ').toStdString();
    }
}

TEST(DrawChart, TextsNeverOverlapAndAWeekOf32767EmployeesDrawsFewOfThemAndFewShapes) {
    ChartData pay;
    pay.title = u"Employee Pay"_s;
    pay.sets = 1;
    pay.points = 32767;
    for (int e = 0; e < pay.points; ++e) {
        // Scatters the values over 0 to 599, so neighbours differ: 0, 119, 238 and so on. The
        // largest product, 32766 x 7919, is about 259 million and fits an int.
        pay.values.emplace_back((e * 7919) % 600);
        pay.labels.push_back(u"Lastname%1"_s.arg(e));
    }
    pay.legends = {QString()};
    // The graph needs nothing but the tables, so a bare Tables object with two filled fields will
    // do in place of the application.
    Tables t;
    t.ShiftReq.fill(u"2"_s);
    t.Coverage.fill({3, 2, 1});
    const ChartData shifts = BuildGraph(t, GraphKind::ShiftReqVsCoverage);
    // The cast gives both pointers one type, which the braced list needs: pay is not const and
    // shifts is.
    for (const ChartData* data : {static_cast<const ChartData*>(&pay), &shifts}) {
        for (int type : {1, 2, 3, 4, 6, 8}) {
            for (const QSizeF size : {QSizeF(800, 500), QSizeF(320, 240)}) {
                SCOPED_TRACE(testing::Message() << data->points << " " << type << " " << size.width());
                RecordingCanvas canvas;
                DrawChart(canvas, QRectF(QPointF(0, 0), size), *data, ChartLook{type, 3, false});
                // The same limits hold for 32767 points as for the few shifts, so the drawing must
                // not grow with the data. They also keep the comparison of pairs below short: 69
                // texts make 2346 pairs.
                EXPECT_LT(canvas.texts.size(), 70U);
                EXPECT_LT(canvas.shapes, 4000);
                for (size_t i = 0; i < canvas.texts.size(); ++i) {
                    for (size_t j = i + 1; j < canvas.texts.size(); ++j)
                        EXPECT_FALSE(canvas.texts[i].intersects(canvas.texts[j])) << i << " " << j;
                }
            }
        }
    }
}

// Up to some forty employees every bar keeps its name, turned or cut where
// the names do not fit side by side; beyond that they are thinned out. The
// window, the printout and the files draw the chart at the window's size.
TEST_F(GraphWindow, EveryBarKeepsItsLabelUpToAboutFortyBars) {
    // Taken from a real window, because whether the names fit depends on the size the chart is
    // really drawn at.
    const QSize size = show(Command::EmpHours)->pictureSize();
    const QStringList names{u"Richardson"_s, u"Lee"_s, u"Montgomery-Smith"_s, u"Abernathy"_s, u"Okonkwo"_s};
    struct Case {
        int bars;
        bool allLabelled;
    };
    for (const Case c : {Case{2, true}, Case{13, true}, Case{39, true}, Case{120, false}}) {
        for (int type : {ChartType::Bar2D, ChartType::Bar3D, ChartType::Line}) {
            SCOPED_TRACE(testing::Message() << c.bars << " bars, type " << type);
            ChartData hours;
            hours.title = u"Employee Hours"_s;
            hours.sets = 1;
            hours.points = c.bars;
            for (int e = 0; e < c.bars; ++e) {
                hours.values.emplace_back(20 + e % 25);
                // The number makes the five repeating names distinct, as in Richardson0 and
                // Richardson5, so a drawn name stands for one bar.
                hours.labels.push_back(names[e % names.size()] + QString::number(e));
            }
            hours.legends = {QString()};
            // Measures with the real font, as turning and cutting the names depends on their true
            // widths.
            RecordingCanvas canvas(true);
            DrawChart(canvas, QRectF(QPointF(0, 0), QSizeF(size)), hours, ChartLook{type, 1, false});
            // The names drawn, whole or cut with enough of them left to read.
            const auto labelled =
                std::count_if(canvas.strings.begin(), canvas.strings.end(), [&](const QString& t) {
                    return std::any_of(hours.labels.begin(), hours.labels.end(), [&](const QString& name) {
                        // A cut name counts if more than three letters are left before the dots:
                        // "Mont..." has 7 characters and counts, "Mon..." has 6 and does not.
                        return t == name ||
                               (t.endsWith(u"..."_s) && t.size() > 6 && name.startsWith(t.chopped(3)));
                    });
                });
            // For 120 bars fewer than 60 names may be left, which shows that they were thinned out
            // and not squeezed in.
            if (c.allLabelled)
                EXPECT_EQ(labelled, c.bars) << canvas.strings.join(u' ').toStdString();
            else
                EXPECT_LT(labelled, c.bars / 2);
            for (size_t i = 0; i < canvas.texts.size(); ++i) {
                // The chart's area is widened by one unit on each side, so a text may stick out by
                // that much but no further.
                EXPECT_TRUE(
                    QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-1, -1, 1, 1).contains(canvas.texts[i]))
                    << canvas.strings[static_cast<qsizetype>(i)].toStdString();
                for (size_t j = i + 1; j < canvas.texts.size(); ++j)
                    EXPECT_FALSE(canvas.texts[i].intersects(canvas.texts[j]))
                        << canvas.strings[static_cast<qsizetype>(i)].toStdString() << " / "
                        << canvas.strings[static_cast<qsizetype>(j)].toStdString();
            }
        }
    }
}

TEST_F(GraphWindow, ValuesBeyondAnyScaleStillDraw) {
    ChartData data;
    data.title = u"Odd"_s;
    data.sets = 2;
    data.points = 3;
    // Two sets of three points make six values: not a number, infinite, negative, huge in both
    // directions, and absent. The third label is empty as well.
    data.values = {std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity(),
                   -5.0,
                   1e300,
                   -1e300,
                   std::nullopt};
    data.labels = {u"a"_s, u"b"_s, {}};
    data.legends = {u"one"_s, u"two"_s};
    for (int type : {1, 2, 3, 4, 6, 8}) {
        // It is enough that a file comes out for these values; how the picture looks is not
        // checked.
        EXPECT_FALSE(ChartMetafile(data, ChartLook{type, 3, false}, QSize(400, 300)).isEmpty()) << type;
        EXPECT_FALSE(ChartBitmap(data, ChartLook{type, 3, true}, QSize(400, 300)).isEmpty()) << type;
    }
}

TEST_F(GraphWindow, CopyPutsAPictureAndAMetafileOnTheClipboard) {
    TestGrap* w = show(Command::ShiftReqCov);
    // Cleared first, so that what is found afterwards was put there by the copy.
    QApplication::clipboard()->clear();
    w->findChild<QAction*>(u"mnuCopy"_s)->trigger();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), w->pictureSize());
    EXPECT_TRUE(mime->data(u"image/x-wmf"_s).startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)));
}

// The graph prints through the program's printer and its one dialog, as
// every printout does: a PDF file is on offer also without a printer, and
// the copies are pages of it.
TEST_F(GraphWindow, ThePrintDialogOffersAPdfFileAndEachCopyIsAPage) {
    TestGrap* w = show(Command::DeptGraph);
    const QString pdf = ui.app.path(u"graph.pdf"_s);
    // Set beforehand, so that accepting the dialog writes to this file.
    ui.main.commands()->printer()->printer().setOutputFileName(pdf);
    bool shown = false;
    WhenModal<QPrintDialog>(shown, [](QPrintDialog& d) {
        EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintSelection));
        bool offered = false;
        // Looks through the dialog's combo boxes for the entry, as it does not rely on the name of
        // the one listing printers.
        for (const QComboBox* printers : d.findChildren<QComboBox*>())
            offered = offered || printers->findText(u"Print to File (PDF)"_s) >= 0;
        EXPECT_TRUE(offered);
        auto* copies = d.findChild<QSpinBox*>(u"copies"_s);
        ASSERT_NE(copies, nullptr);
        copies->setValue(2);
        d.accept();
    });
    w->findChild<QAction*>(u"mnuPrint"_s)->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(ui.app.prompts.asked.empty());
    const QByteArray bytes = readFile(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // The character after "/Page" is part of the search, so that the page tree's "/Type /Pages" is
    // not counted as a page. Two copies give two pages.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);

    // The preview shows the graph's page; closed, nothing is printed.
    QFile::remove(pdf);
    int pages = 0;
    bool previewed = false;
    WhenModal<QPrintDialog>(shown, [&](QPrintDialog& d) {
        // The preview opens modally from inside the print dialog, so its handler is set within the
        // outer one, just before the click that opens it.
        WhenModal<PrintPreview>(previewed, [&pages](PrintPreview& preview) {
            pages = preview.pageCount();
            preview.findChild<QPushButton*>(u"PreviewClose"_s)->click();
        });
        d.findChild<QPushButton*>(u"PreviewButton"_s)->click();
    });
    w->findChild<QAction*>(u"mnuPrint"_s)->trigger();
    ASSERT_TRUE(previewed);
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    // Cancel prints nothing and says nothing.
    WhenModal<QPrintDialog>(shown, [](QPrintDialog& d) { d.reject(); });
    w->findChild<QAction*>(u"mnuPrint"_s)->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(ui.app.prompts.asked.empty());
}

// A printout that cannot be made says which printer or file and why.
TEST_F(GraphWindow, AFailedPrintSaysWhereAndWhy) {
    TestGrap* w = show(Command::DeptGraph);
    QtPrinter& printer = *ui.main.commands()->printer();

    // No printer at all: nothing to name, but the way out.
    printer.printer().setPrinterName(QString());
    printer.printer().setOutputFileName(QString());
    Status printed = w->printChart(1);
    ASSERT_FALSE(printed.ok());
    EXPECT_EQ(printed.error().what, u"Cannot print the graph"_s);
    EXPECT_TRUE(printed.error().reason.contains(u"Print to File (PDF)"_s))
        << printed.error().reason.toStdString();

    // A full disk keeps the old file.
    const QString pdf = ui.app.path(u"graph.pdf"_s);
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the last graph");
    old.close();
    // From here on no print dialog appears: the menu action further down runs without a WhenModal
    // handler.
    printer.printToPdfUnattended(pdf);
    {
        // A limit on file size plays the full disk, and its write error is EFBIG. The block ends
        // the limit right after the printout, so the checks below run without it.
        test::FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        printed = w->printChart(1);
    }
    ASSERT_FALSE(printed.ok());
    EXPECT_EQ(printed.error().what, u"Cannot write "_s + pdf);
    EXPECT_EQ(printed.error().reason, qt_error_string(EFBIG));
    // The old contents must survive, so the failed printout may not have emptied or replaced the
    // file.
    EXPECT_EQ(readFile(pdf), "the last graph");

    // Through the menu, the message names the file and the reason.
    const QString missing = ui.app.path(u"no such folder/graph.pdf"_s);
    printer.printToPdfUnattended(missing);
    ui.app.prompts.answer(Msg::IdOk);
    w->findChild<QAction*>(u"mnuPrint"_s)->trigger();
    ASSERT_EQ(ui.app.prompts.asked.size(), 1U);
    EXPECT_TRUE(ui.app.prompts.asked[0].text.contains(missing)) << ui.app.prompts.asked[0].text.toStdString();
    // ENOENT, as the folder in the path does not exist.
    EXPECT_TRUE(ui.app.prompts.asked[0].text.contains(qt_error_string(ENOENT)))
        << ui.app.prompts.asked[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

// A plain window with a parent falls behind the main window after its
// dialogs under an X window manager; a dialog-type window stays above it.
TEST_F(GraphWindow, TheGraphWindowBelongsToTheMainWindowAndComesBackAfterItsDialogs) {
    TestGrap* w = show(Command::DeptBudgets);
    EXPECT_EQ(w->parentWidget(), &ui.main);
    EXPECT_EQ(w->windowType(), Qt::Dialog);
    // A widget has a window handle only once its native window exists, and the next line goes
    // through it. The transient parent is what tells the window manager which window this one
    // belongs to.
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), ui.main.windowHandle());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));

    // Makes the main window the active one first. Were the graph window active all along, the wait
    // at the end would prove nothing.
    ui.main.activateWindow();
    ui.app.prompts.chooseFile(std::nullopt);
    w->SaveGraphAs();
    // The window system grants activation some time after it is asked for, so this waits up to 2
    // seconds.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
}

TEST_F(GraphWindow, ExitClosesTheWindowAndTheNextGraphOpensANewOne) {
    TestGrap* w = show(Command::DeptBudgets);
    // Turns null when the window is deleted. Comparing plain addresses would not do, as a new
    // window may be given the address of the old one.
    QPointer<TestGrap> old(w);
    w->findChild<QAction*>(u"mnuExit"_s)->trigger();
    // The window is deleted through a deferred delete, which no event loop delivers here, so it is
    // sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    TestGrap* next = show(Command::DeptGraph);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->kind(), 1);
}

}  // namespace
}  // namespace qv
