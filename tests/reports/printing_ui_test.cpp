/*
 * Drives the print dialogs, the preview and the payroll dialog through their widgets, and checks
 * printouts by running command line PDF tools on the file produced. A modal dialog blocks the code
 * that opens it, so a test queues its answer first, then starts the printout, then checks a flag
 * showing that the answer ran. Message boxes work alike: the reply is scripted before the action
 * that raises them. The fixture shares one week of employees and a printer already set to write a
 * PDF file. The last tests cover the menus, the progress window and the font measures on which the
 * schedule's layout rests.
 */
#include "reports/Payroll.h"
#include "reports/PrintPreview.h"
#include "reports/PrnList.h"
#include "reports/QtPrinter.h"

#include "model/config_file.h"
#include "model/tables.h"
#include "program/HelpViewer.h"
#include "reports/printouts.h"
#include "support/UiTestApp.h"
#include "support/file_size_limit.h"
#include "support/test_app.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// What a PDF text extractor reads from the file, laid out as printed.
QString PdfText(const QString& path) {
    // If the tool cannot run, the failure is recorded and the text comes back empty, so the checks
    // of the caller fail as well.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfFonts(const QString& path) {
    QProcess p;
    p.start(u"pdffonts"_s, {path});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the page count from the line that starts with "Pages:". Dropping those 6 characters and
// trimming turns "Pages:   3" into 3. A file that cannot be read has no such line and counts as 0
// pages.
int PdfPages(const QString& path) {
    QProcess p;
    p.start(u"pdfinfo"_s, {path});
    EXPECT_TRUE(p.waitForFinished(30000));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(u"Pages:"_s))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The top left corner (points) of the first word text on page 1.
QPointF WordAt(const QString& path, const QString& text) {
    // A word ends at a blank, so a name in a row is looked up with its comma, as "Smith,". The
    // match must be exact, and the first one in the extractor's order wins. When there is none,
    // the failure is recorded and the point is (0, 0).
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, path, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QRegularExpression word(uR"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re"_s);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch() && m.captured(3) == text)
            return {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    ADD_FAILURE() << "no word " << text.toStdString();
    return {};
}

// Answers the print dialog once it shows: to a PDF file, with the copies
// given, or with its preview button.
void AnswerPrintDialog(bool& shown, int copies, bool preview = false) {
    // copies and preview are captured by value because the handler runs after this function has
    // returned, once the printout has opened its dialog.
    test::WhenModal<QPrintDialog>(shown, [copies, preview](QPrintDialog& d) {
        // The dialog's own copies box, which accepting reads.
        auto* box = d.findChild<QSpinBox*>(u"copies"_s);
        ASSERT_NE(box, nullptr);
        box->setValue(copies);
        if (preview) {
            auto* button = d.findChild<QPushButton*>(u"PreviewButton"_s);
            ASSERT_NE(button, nullptr);
            button->click();
        } else {
            d.accept();
        }
    });
}

// Sixty employees carry the schedule past one page. With format and file name set beforehand,
// accepting the print dialog is enough to write the file.
struct PrintingUi : ::testing::Test {
    PrintingUi() : printer(nullptr) {
        test::BuildWeek(app, 60);
        pdf = app.path(u"out.pdf"_s);
        printer.printer().setOutputFormat(QPrinter::PdfFormat);
        printer.printer().setOutputFileName(pdf);
    }
    test::TestApp app;
    QtPrinter printer;
    QString pdf;
};

TEST_F(PrintingUi, TheSchedulePrintsToAPdfFileInTheMetricFaceOfArial) {
    bool shown = false;
    AnswerPrintDialog(shown, 1);
    PrintSchedule(app.ctx, printer);
    ASSERT_TRUE(shown);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Employee"_s));
    EXPECT_TRUE(text.contains(u"Saturday"_s));
    EXPECT_TRUE(text.contains(u"MAIN"_s));
    EXPECT_TRUE(text.contains(u"3/1/26"_s));
    EXPECT_TRUE(text.contains(u"9:00a-5:30p"_s));
    EXPECT_TRUE(text.contains(u"**"_s));
    // Counted over the whole file, so rows lost or doubled at a page break would show.
    EXPECT_EQ(text.count(u"Smith, Ann"_s), 12);
    EXPECT_EQ(text.count(u"Hours"_s), PdfPages(pdf));  // every page repeats the headings
    EXPECT_GT(PdfPages(pdf), 1);
    // The positions of the layout, in twips, on paper: Sunday's column 1.5 W
    // right of the names, the first row 50 + 3 R below the headings' top and
    // the next R below it; W and R are the measures of the font.
    QBuffer buffer;
    // The writer behind the measuring target needs an open device, and a buffer serves without
    // leaving a file.
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    PainterTarget measure(&writer);
    measure.setFont(kPrintFace, kSchedulePrintPoints, true);
    // Only the column width and row height are read from this layout, so it is asked for with no
    // employees.
    const SchedulePages s = ScheduleLayoutFor(measure, 0);
    const QPointF employee = WordAt(pdf, u"Employee"_s);
    // The extractor gives points and the layout counts in twips, 20 to the point. Comparing
    // distances from the "Employee" heading leaves the page margins out. With W about 1201, Sunday
    // should stand 1.5 x 1201, or about 1801 twips, to the right, which is 90 points. The
    // tolerance of 2 twips is a tenth of a point.
    EXPECT_NEAR((WordAt(pdf, u"Sunday"_s).x() - employee.x()) * 20, 1.5 * s.columnWidth, 2);
    EXPECT_NEAR((WordAt(pdf, u"Smith,"_s).y() - employee.y()) * 20, 50 + 3 * s.rowHeight, 2);
    EXPECT_NEAR((WordAt(pdf, u"Jones,"_s).y() - WordAt(pdf, u"Smith,"_s).y()) * 20, s.rowHeight, 2);
    // Names in the rows are set one twip further right than the heading above them.
    EXPECT_NEAR((WordAt(pdf, u"Smith,"_s).x() - employee.x()) * 20, 1, 1);
    const QString fonts = PdfFonts(pdf);
    // Liberation Sans has the character widths of Arial, so the layout is the same whichever of
    // the two the system supplies.
    EXPECT_TRUE(fonts.contains(u"Arial"_s) || fonts.contains(u"LiberationSans"_s)) << fonts.toStdString();
    EXPECT_EQ(app.status.text(), u"Ready"_s);
}

TEST_F(PrintingUi, CopiesToAFileFollowOneAnotherAndTheReportReadsBack) {
    // The variance is actual pay less budget: 300 - 1,000 = -700, printed in parentheses as a
    // negative amount.
    app.t.WeekPay = 300;
    bool shown = false;
    AnswerPrintDialog(shown, 2);
    PrintWeeklyReport(app.ctx, printer);
    ASSERT_TRUE(shown);
    const QString text = PdfText(pdf);
    // The report carries this header once, so two of them in one file mean that the second copy
    // was added and did not replace the first.
    EXPECT_EQ(text.count(u"Week Beginning: 03/01/26"_s), 2);
    EXPECT_TRUE(text.contains(u"Budget: $1,000.00"_s));
    EXPECT_TRUE(text.contains(u"Variance: ($700.00)"_s));
    EXPECT_TRUE(text.contains(u"TOTALS"_s));
    EXPECT_TRUE(text.contains(u"$85.00"_s));
}

TEST_F(PrintingUi, TheEmployeeListPrintsFromItsDialog) {
    app.t.EmpTable[0].city.set(u"Springfield"_s);
    app.t.EmpTable[0].zip.set(u"62701"_s);
    PrnList dialog(app.ctx, printer);
    auto* list = dialog.findChild<QListWidget*>(u"List1"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 60);

    // OK with nothing selected: the message, and the dialog stays.
    app.prompts.answer(Msg::IdOk);
    dialog.findChild<QPushButton*>(u"Command1_0"_s)->click();
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].text, u"No employees were selected."_s);

    // One option selects every row and the other clears them again, so the single row chosen next
    // is the whole selection.
    dialog.findChild<QRadioButton*>(u"Option3D1_2"_s)->click();
    EXPECT_EQ(list->selectedItems().size(), 60);
    dialog.findChild<QRadioButton*>(u"Option3D1_0"_s)->click();
    EXPECT_TRUE(list->selectedItems().isEmpty());
    list->item(0)->setSelected(true);
    dialog.findChild<QCheckBox*>(u"Check3D1_2"_s)->setChecked(true);
    dialog.findChild<QCheckBox*>(u"Check3D1_4"_s)->setChecked(true);
    bool shown = false;
    AnswerPrintDialog(shown, 1);
    dialog.findChild<QPushButton*>(u"Command1_0"_s)->click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Brown, Ann"_s));
    // Only one row was selected; any other Ann in the printout would raise the count.
    EXPECT_EQ(text.count(u"Ann"_s), 1);
}

TEST_F(PrintingUi, ThePreviewShowsThePagesAndPrintsThemWhenAsked) {
    int pages = 0;
    bool previewShown = false;
    QTimer::singleShot(0, [&] {
        // The print dialog first, then its preview button opens the preview.
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Queued before the click below, so that it fires while the preview is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<PrintPreview*>(QApplication::activeModalWidget());
            previewShown = preview != nullptr;
            if (!preview)
                return;
            // Read before the print button is pressed, since after that the preview may already be
            // closing.
            pages = preview->pageCount();
            preview->findChild<QPushButton*>(u"PreviewPrint"_s)->click();
        });
        d->findChild<QPushButton*>(u"PreviewButton"_s)->click();
    });
    PrintSchedule(app.ctx, printer);
    ASSERT_TRUE(previewShown);
    // The file exists only if the preview's button really printed; without one PdfPages gives 0.
    EXPECT_EQ(pages, PdfPages(pdf));
    EXPECT_GT(pages, 1);
}

TEST_F(PrintingUi, AFileThatCannotBeWrittenIsReportedAndNothingIsLeftBehind) {
    const QString missing = app.path(u"no/such/folder/out.pdf"_s);
    // The folder does not exist, so the file cannot be created.
    printer.printer().setOutputFileName(missing);
    bool shown = false;
    AnswerPrintDialog(shown, 1);
    app.prompts.answer(Msg::IdOk);
    PrintWeeklyReport(app.ctx, printer);
    ASSERT_TRUE(shown);
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(u"out.pdf"_s));
    EXPECT_FALSE(QFile::exists(missing));
}

// A short list is drawn before anything reaches the disk: a full disk must
// still be said, the old file kept and the dialog left open.
TEST_F(PrintingUi, TheEmployeeListOnAFullDiskIsReportedAndKeepsTheOldFile) {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the last list");
    old.close();
    PrnList dialog(app.ctx, printer);
    dialog.findChild<QListWidget*>(u"List1"_s)->item(0)->setSelected(true);
    bool shown = false;
    AnswerPrintDialog(shown, 1);
    app.prompts.answer(Msg::IdOk);
    {
        // A write beyond the size limit fails with EFBIG, whose system text the message must
        // repeat. The inner block confines the limit to the click, keeping it away from the checks
        // that follow.
        test::FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        dialog.findChild<QPushButton*>(u"Command1_0"_s)->click();
    }
    ASSERT_TRUE(shown);
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].text, u"Cannot write "_s + pdf + u":\n"_s + qt_error_string(EFBIG));
    // The dialog must not count as accepted, so that the user can try again with the selection
    // intact.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the last list");
}

TEST(PrnListUi, EscapeCancelsAndF1OpensTheTopicOfTheList) {
    test::TestApp app;
    test::BuildWeek(app, 2);
    QFile file(app.t.HelpFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written before the key press, with two topics, so the check on currentTopic can tell the
    // list's own page from the contents.
    file.write("@contents 1\n= 1 Contents\ntext\n= 42 Print Employee List\ntext\n");
    file.close();
    QtPrinter printer(nullptr);
    PrnList dialog(app.ctx, printer);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F1);
    auto* help = dialog.findChild<HelpViewer*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentTopic(), PrnList::kHelpTopic);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // A dialog's result is Rejected even before it closes, so it takes the visibility check as
    // well to show that Escape closed it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PayrollUi, OkStoresTheAmountARefusedOneKeepsTheDialogOpen) {
    test::TestApp app;
    test::BuildWeek(app, 2);
    app.t.SelectedDept = 0;
    Payroll dialog(app.ctx);
    auto* text = dialog.findChild<QLineEdit*>(u"Text1"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), u"0"_s);  // the record as the file holds it

    // The same dialog gets a text that is no amount and then a good one. No reply is scripted for
    // the second click, which should raise no message.
    text->setText(u"lots"_s);
    app.prompts.answer(Msg::IdOk);
    dialog.findChild<QPushButton*>(u"Command1_0"_s)->click();
    EXPECT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    text->setText(u"$2,500.00"_s);
    dialog.findChild<QPushButton*>(u"Command1_0"_s)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The typed text, with its dollar sign and comma, must arrive as 2500 in the table in memory,
    // in the configuration file read afresh from disk, and in the grid's summary line.
    EXPECT_EQ(app.t.DeptBudgets[0], 2500);
    EXPECT_EQ(ConfigFile(app.t.CfgFile).read(CfgRec::Budgets)->toDouble(), 2500);
    EXPECT_EQ(app.grid.summary(0), u"$2,500.00"_s);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(PrintingMenus, TheFileMenusPrintoutsReachTheirDialogs) {
    test::UiTestApp ui;
    test::BuildWeek(ui.app, 3);
    const struct {
        const char* action;
        const char* dialog;
    } cases[] = {
        {"mnuPrint", "PrintDialog"}, {"mnuWeekStat", "PrintDialog"},        {"mnuEmpSched", "PrintDialog"},
        {"mnuEmpList", "PrnList"},   {"mnuPrintSetup", "PrintSetupDialog"},
    };
    for (const auto& c : cases) {
        QString seen;
        // Queued ahead of the trigger, which does not return until the dialog closes. If no dialog
        // opens, seen stays empty and the check below fails with the action's name.
        QTimer::singleShot(0, [&seen] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            seen = w->objectName();
            static_cast<QDialog*>(w)->reject();
        });
        ui.main.action(QString::fromLatin1(c.action))->trigger();
        EXPECT_EQ(seen, QString::fromLatin1(c.dialog)) << c.action;
    }
    EXPECT_TRUE(ui.app.prompts.asked.empty());
}

TEST(PrintingProgress, TheProgressWindowStopsAJob) {
    QtPrinter printer(nullptr);
    EXPECT_TRUE(printer.progress(10));
    // The window is found by its object name among the application's top level widgets.
    auto* window = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"PrintProgress"_s)
                return w;
        // The cast makes this return a QWidget pointer like the one in the loop; a lambda without
        // a stated return type needs both to agree.
        return static_cast<QWidget*>(nullptr);
    }();
    ASSERT_NE(window, nullptr);
    QMetaObject::invokeMethod(window, "cancel");
    EXPECT_FALSE(printer.progress(20));
    // A job stopped by the user is no error, so finish still reports success.
    EXPECT_TRUE(printer.finish().ok());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Arial's measures: digits of 0.556 em, a line of 1.117 em (ascent and
// descent); a face of other measures would move every rule of the schedule.
TEST(PrintMeasures, TheScheduleFontHasArialsMeasures) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    PainterTarget target(&pdf);
    target.setFont(kPrintFace, kSchedulePrintPoints, true);
    const SchedulePages s = ScheduleLayoutFor(target, 0);
    // 165 is the font size in twips, 8.25 points x 20. Twelve digits of 0.556 em plus 100 give
    // 1,200.9 for the column, and 1.117 x 165 + 100 gives 284.3 for the row.
    EXPECT_NEAR(s.columnWidth, 12 * 0.556 * 165 + 100, 3);
    EXPECT_NEAR(s.rowHeight, 1.117 * 165 + 100, 3);
    // Kerning may draw the letters of a pair together, but must not make it wider than the two
    // apart.
    EXPECT_EQ(target.textWidth(u"ab"_s) <= target.textWidth(u"a"_s) + target.textWidth(u"b"_s), true);
    EXPECT_TRUE(target.endDoc().ok());
}

}  // namespace
}  // namespace qv
