/*
 * Builds the dialogs one after another from a table of named factories, shows each, and compares
 * its width and background with what the desktop's font and palette ask for. The factories share
 * one test application, printer, chart state and password counter, which are declared before the
 * table and so outlive every dialog made from it. A second test turns the width rule round: with a
 * department name far too long for a caption, the dialog must still fit the screen. A new dialog
 * is covered by adding a row to the table.
 */
#include "graphs/GraphDat.h"
#include "graphs/GraphOpt.h"
#include "people/AddJob.h"
#include "people/Depart.h"
#include "people/EditEmp.h"
#include "people/EmpData.h"
#include "people/EmpDef.h"
#include "people/PerAvail.h"
#include "people/Shiftreq.h"
#include "people/TemAvail.h"
#include "people/TempList.h"
#include "people/WorkRule.h"
#include "reports/Payroll.h"
#include "reports/PrintPreview.h"
#include "reports/PrnList.h"
#include "schedule/FindEmp.h"
#include "schedule/SchdInfo.h"
#include "schedule/TimeChng.h"
#include "settings/GetPass.h"
#include "settings/ProgSet.h"
#include "settings/SetPas.h"
#include "setup/PathDlg.h"
#include "setup/StatusDlg.h"
#include "shell/AboutBox.h"

#include "graphs/graph_options.h"
#include "model/tables.h"
#include "people/employees.h"
#include "program/database.h"
#include "settings/password_tries.h"
#include "support/fake_clock.h"
#include "support/scripted.h"
#include "support/test_app.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPrinter>
#include <QScreen>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Every dialog of both programs, shown: a window manager's title bar cuts a
// caption the window is too narrow for ("Chan... imes"), so each is at least
// as wide as its caption in a bold title font and the frame's buttons; and
// each has the desktop's dialog colour, none a darker grey of its own.
TEST(DialogFramesUi, EveryDialogIsWideEnoughForItsTitleAndHasTheDesktopsColour) {
    test::TestApp app;
    app.t.DeptCount = 1;
    // A fairly long name, for the dialog made for department 0. DeptCount, DeptNames and
    // DeptBudgets are parallel, so one department needs one entry in each list.
    app.t.DeptNames = {u"Front of House and Catering"_s};
    app.t.DeptBudgets = {0};
    test::FakeClock clock;
    PasswordTries tries(DatabaseFile(app.ctx), clock);
    test::ScriptedPrinter printer;
    QPrinter pages;
    ChartState chart;
    EmployeeDialogs sheets;
    // Takes the dialog over and hands it back, so it can wrap the make_unique call in a table row.
    const auto titled = [](std::unique_ptr<QDialog> dialog) {
        // The setup program names these windows after they are made.
        dialog->setWindowTitle(u"Quorvant Setup"_s);
        return dialog;
    };

    // Each row holds a function and not a finished dialog, so a dialog is built only when its turn
    // comes, under its own trace name, and is destroyed before the next one is made. The functions
    // capture by reference and must not be called after this test's locals are gone.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {"EditEmp", [&] { return std::make_unique<EditEmp>(app.ctx); }},
        {"EmpData", [&] { return std::make_unique<EmpData>(app.ctx, sheets); }},
        {"EmpDef", [&] { return std::make_unique<EmpDef>(app.ctx); }},
        {"PerAvail", [&] { return std::make_unique<PerAvail>(app.ctx); }},
        {"WorkRule", [&] { return std::make_unique<WorkRule>(app.ctx); }},
        {"TempList", [&] { return std::make_unique<TempList>(app.ctx); }},
        {"TemAvail", [&] { return std::make_unique<TemAvail>(app.ctx); }},
        {"Depart", [&] { return std::make_unique<Depart>(app.ctx); }},
        {"AddJob", [&] { return std::make_unique<AddJob>(app.ctx); }},
        {"Shiftreq", [&] { return std::make_unique<Shiftreq>(app.ctx, 0); }},
        {"Payroll", [&] { return std::make_unique<Payroll>(app.ctx); }},
        {"PrnList", [&] { return std::make_unique<PrnList>(app.ctx, printer); }},
        {"PrintPreview",
         [&] {
             // The preview needs a function that draws its pages; an empty one will do, as only
             // the window's frame is measured.
             return std::make_unique<PrintPreview>(pages,
                                                   [](PrintTarget&, const std::function<bool(int)>&) {});
         }},
        {"TimeChng", [&] { return std::make_unique<TimeChng>(app.ctx); }},
        {"SchdInfo", [&] { return std::make_unique<SchdInfo>(app.ctx); }},
        {"FindEmp", [&] { return std::make_unique<FindEmp>(app.ctx); }},
        {"GraphDat", [&] { return std::make_unique<GraphDat>(app.ctx); }},
        {"GraphOpt", [&] { return std::make_unique<GraphOpt>(app.ctx, chart); }},
        {"ProgSet", [&] { return std::make_unique<ProgSet>(app.ctx); }},
        {"SetPas", [&] { return std::make_unique<SetPas>(app.ctx, false, &tries); }},
        {"GetPass", [&] { return std::make_unique<GetPass>(app.ctx, tries); }},
        {"AboutBox", [&] { return std::make_unique<AboutBox>(); }},
        {"PathDlg", [&] { return titled(std::make_unique<PathDlg>(app.platform, app.prompts)); }},
        {"StatusDlg", [&] { return titled(std::make_unique<StatusDlg>()); }},
        {"messageDlg", [&] { return titled(std::make_unique<messageDlg>()); }},
    };
    // The bold application font stands in for the window manager's title font, which Qt's widgets
    // do not report.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const QColor desktop = QApplication::palette().color(QPalette::Window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make();
        // Measured after show, since a dialog that was never shown may not have its final size
        // yet.
        dialog->show();
        // An empty caption would need no width, and the check below would then say nothing about
        // the title.
        ASSERT_FALSE(dialog->windowTitle().isEmpty());
        // The 100 pixels are the allowance for the frame's buttons: a caption 180 pixels wide asks
        // for a dialog of at least 280.
        EXPECT_GE(dialog->width(), title.horizontalAdvance(dialog->windowTitle()) + 100)
            << dialog->windowTitle().toStdString();
        EXPECT_EQ(dialog->palette().color(QPalette::Window), desktop);
        dialog->hide();
    }
}

// A caption wider than the screen is cut at the screen's edge: the dialog's
// buttons stay on it.
TEST(DialogFramesUi, ACaptionWiderThanTheScreenKeepsTheDialogOnIt) {
    test::TestApp app;
    app.t.DeptCount = 1;
    // At 10 pixels a letter, 400 of them come to 4000 pixels, more than a usual screen is wide.
    app.t.DeptNames = {QString(400, u'W')};
    app.t.DeptBudgets = {0};
    Shiftreq dialog(app.ctx, 0);
    dialog.show();
    ASSERT_NE(dialog.screen(), nullptr);
    // The available geometry leaves out what the desktop reserves, such as a task bar, so it can
    // be narrower than the screen itself.
    EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
}

}  // namespace
}  // namespace qv
