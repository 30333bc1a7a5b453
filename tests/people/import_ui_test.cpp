#include "people/EditEmp.h"
#include "people/ImportEmp.h"
#include "support/UiTestApp.h"
#include "support/find_child.h"
#include "support/people_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::Person;

using test::Find;

void Shop(test::TestApp& app) {
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2)}, 2);
    app.t.DeptCount = 2;
    app.t.DeptNames = {u"Front"_s, u"Kitchen"_s};
    app.t.DeptBudgets = {0, 0};
    app.t.EmpDefaults.texts = {u"8.50"_s, u"0"_s, u"40"_s, u"0"_s, u"8"_s, u"5"_s};
}

// Saved where a test run names a folder for pictures of the windows.
void Picture(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("QV_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(folder + u'/' + QLatin1String(name));
}

// The mapping guessed and changed by hand, the preview and the problems
// following it, Import refused while a row is wrong, and the rows written
// once the wrong one is skipped.
TEST(ImportUi, MappingPreviewProblemsAndImport) {
    test::UiTestApp ui;
    Shop(ui.app);
    const Result<CsvTable> csv = ParseCsv(
        "Surname;Given Name;Rate;Dept;Notes\n"
        "Chen;Cy;12,50;Kitchen;new\n"
        "Dunn;Di;lots;Front;\n"
        "Eaton;Ed;9;Bakery;\n");
    ASSERT_TRUE(csv);
    ImportEmp dialog(ui.app.ctx, *csv, ui.app.path(u"staff.csv"_s));
    dialog.show();
    Picture(dialog, "import.png");

    auto* last = Find<QComboBox>(dialog, u"cboField_last"_s);
    auto* wage = Find<QComboBox>(dialog, u"cboField_wage"_s);
    auto* city = Find<QComboBox>(dialog, u"cboField_city"_s);
    EXPECT_EQ(last->currentText(), u"Surname"_s);
    EXPECT_EQ(wage->currentText(), u"Rate"_s);
    EXPECT_EQ(city->currentText(), u"(Employee Defaults)"_s);
    // Every field's choice is named for a screen reader and has its label.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (auto* combo = qobject_cast<QComboBox*>(label->buddy()))
            EXPECT_EQ(label->text(), combo->accessibleName() + u':');
    }
    EXPECT_EQ(dialog.findChildren<QComboBox*>().size(), kImportFields);

    auto* preview = Find<QTableWidget>(dialog, u"grdPreview"_s);
    auto* problems = Find<QListWidget>(dialog, u"lstProblems"_s);
    EXPECT_EQ(preview->rowCount(), 3);
    EXPECT_EQ(preview->horizontalHeaderItem(0)->text(), u"Last Name"_s);
    EXPECT_EQ(preview->item(0, 0)->text(), u"Chen"_s);
    ASSERT_EQ(problems->count(), 2);
    EXPECT_EQ(problems->item(0)->text(), u"Row 3, Rate: \"lots\" is no number."_s);
    EXPECT_EQ(problems->item(1)->text(), u"Row 4, Dept: there is no department \"Bakery\"."_s);

    // The Notes column as the city: the preview shows it at once.
    city->setCurrentIndex(city->findText(u"Notes"_s));
    EXPECT_EQ(preview->columnCount(), 5);
    // Taking a column from another field leaves that field to the defaults.
    wage->setCurrentIndex(wage->findText(u"Notes"_s));
    EXPECT_EQ(city->currentText(), u"(Employee Defaults)"_s);
    wage->setCurrentIndex(wage->findText(u"Rate"_s));

    const QByteArray dat = test::FileBytes(ui.app.t.DatFile);
    ui.app.prompts.answer(Msg::IdOk);
    QTest::mouseClick(Find<QPushButton>(dialog, u"Command1_0"_s), Qt::LeftButton);
    ASSERT_EQ(ui.app.prompts.asked.size(), 1U);
    EXPECT_TRUE(ui.app.prompts.asked.back().text.startsWith(u"2 of the rows have problems"_s));
    EXPECT_EQ(test::FileBytes(ui.app.t.DatFile), dat);
    EXPECT_TRUE(dialog.isVisible());

    auto* skip = Find<QCheckBox>(dialog, u"chkSkip"_s);
    ASSERT_TRUE(skip->isEnabled());
    skip->setChecked(true);
    ui.app.prompts.answer(Msg::IdOk);
    QTest::mouseClick(Find<QPushButton>(dialog, u"Command1_0"_s), Qt::LeftButton);
    EXPECT_EQ(ui.app.prompts.asked.back().text, u"Imported 1 employee. Skipped 2 rows with problems."_s);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(test::CfgRecord(ui.app, CfgRec::EmpCount).toInt16(), 3);
    const auto stored = test::Stored(ui.app, 3);
    EXPECT_EQ(stored[2].lastName.text(), u"Chen"_s);
    EXPECT_EQ(stored[2].wage, 12.5F);
    EXPECT_EQ(stored[2].dept, 1);
}

// Edit Employees' Import... asks for the file, and the list shows the
// imported employees when the import window closes.
TEST(ImportUi, EditEmployeesListsTheImportedEmployees) {
    test::UiTestApp ui;
    Shop(ui.app);
    const QString file = ui.app.path(u"staff.csv"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Last Name,First Name\r\nChen,Cy\r\nDunn,Di\r\n");
    f.close();

    EditEmp list(ui.app.ctx);
    list.show();
    Picture(list, "editemp.png");
    auto* import = Find<QPushButton>(list, u"Command1_6"_s);
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->text(), u"&Import..."_s);
    ui.app.prompts.chooseFile(file);
    bool shown = false;
    test::WhenModal<ImportEmp>(shown, [&ui](ImportEmp& dialog) {
        EXPECT_EQ(dialog.check().records.size(), 2U);
        ui.app.prompts.answer(Msg::IdOk);
        QTest::mouseClick(Find<QPushButton>(dialog, u"Command1_0"_s), Qt::LeftButton);
    });
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_TRUE(shown);
    auto* view = Find<QListView>(list, u"List1"_s);
    EXPECT_EQ(view->model()->rowCount(), 4);
    EXPECT_EQ(ui.app.t.EmpCount, 4);
}

}  // namespace
}  // namespace qv
