/*
 * Drives the real Qt dialogs and the status panel as a user would, and checks what the caller gets
 * back. A call that opens a modal dialog does not return until the dialog closes, so WhenShown has
 * to be called before it: it queues a function that later inspects the dialog and answers it from
 * inside the dialog's own event loop. The status panel does not block, so its tests call it
 * directly and let pending events run where the layout matters.
 */
#include "program/QtPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// Runs inspect on the modal dialog that the next call opens.
template <class Dialog>
void WhenShown(std::function<void(Dialog*)> inspect) {
    // The zero timer fires once an event loop runs, which here is the loop of the dialog opened
    // next. The function is captured by value because WhenShown has long returned by then.
    QTimer::singleShot(0, [inspect] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        inspect(d);
        // A failed ASSERT in inspect leaves only that function, so the dialog may still be open
        // here. The call goes through QDialog because QFileDialog makes done() protected.
        if (d->isVisible())  // a failed check must not leave the test waiting
            static_cast<QDialog*>(d)->done(0);
    });
}

TEST(QtPromptsUi, StyleNumbersGiveButtonsIconDefaultAndAnswer) {
    using B = QMessageBox;
    struct Case {
        int style;
        QList<B::StandardButton> buttons;
        B::StandardButton defaultButton;
        B::Icon icon;
        B::StandardButton press;
        int answer;
    };
    // Two rows give plain numbers in the Windows message-box numbering. 291 is 256 + 32 + 3:
    // second button as default, question icon, and Yes, No and Cancel. 49 is 48 + 1: warning icon
    // with OK and Cancel.
    const Case cases[] = {
        {Msg::YesNoCancel | Msg::Question, {B::Yes, B::No, B::Cancel}, B::Yes, B::Question, B::No, Msg::IdNo},
        {291, {B::Yes, B::No, B::Cancel}, B::No, B::Question, B::Cancel, Msg::IdCancel},
        {49 | Msg::DefaultButton2, {B::Ok, B::Cancel}, B::Cancel, B::Warning, B::Ok, Msg::IdOk},
        {Msg::Stop, {B::Ok}, B::Ok, B::Critical, B::Ok, Msg::IdOk},
        {Msg::Information | Msg::YesNo, {B::Yes, B::No}, B::Yes, B::Information, B::Yes, Msg::IdYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QtPrompts prompts;
        WhenShown<QMessageBox>([&c](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), u"Quorvant"_s);
            // A lone CR and a CR LF both arrive as one line feed, and the markup is shown as typed
            // because the format is plain text.
            EXPECT_EQ(box->text(), u"Line one\nline two\n<b>x</b>"_s);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), c.icon);
            QList<B::StandardButton> shown;
            // The order of the buttons depends on the platform's style, so both lists are sorted
            // before they are compared.
            for (QAbstractButton* b : box->buttons())
                shown << box->standardButton(b);
            std::sort(shown.begin(), shown.end());
            QList<B::StandardButton> expected = c.buttons;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(shown, expected);
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
            ASSERT_NE(box->button(c.press), nullptr);
            box->button(c.press)->click();
        });
        // This blocks until the click queued above closes the box.
        EXPECT_EQ(prompts.messageBox(u"Line one\rline two\r\n<b>x</b>"_s, c.style), c.answer);
    }
}

TEST(QtPromptsUi, FiltersAndDefaultExtension) {
    // The filter string alternates labels and patterns. A pattern is followed by its other-case
    // form, so "*.SCH" also finds "week.sch" where case counts; "*.*" has no letters and stays
    // single.
    EXPECT_EQ(QtPrompts::QtFilter(u"Schedules (*.sch)|*.SCH|All Files (*.*)|*.*"_s),
              u"Schedules (*.sch) (*.SCH *.sch);;All Files (*.*) (*.*)"_s);
    EXPECT_EQ(QtPrompts::QtFilter(u"Pictures|*.bmp;*.wmf"_s), u"Pictures (*.bmp *.BMP *.wmf *.WMF)"_s);
    struct Case {
        const char* in;
        const char* out;
    };
    // Only a dot in the last part of the path counts, so "my.dir" does not pass for an extension.
    // A trailing dot is completed rather than doubled, an extension in another case is kept, and
    // an empty name stays empty.
    for (const Case& c :
         {Case{"/d/week", "/d/week.SCH"}, Case{"/d/week.", "/d/week.SCH"}, Case{"/d/week.sch", "/d/week.sch"},
          Case{"/d/my.dir/week", "/d/my.dir/week.SCH"}, Case{"", ""}})
        EXPECT_EQ(QtPrompts::WithDefaultExtension(QLatin1String(c.in), u"SCH"_s), QLatin1String(c.out))
            << c.in;
}

TEST(QtPromptsUi, SaveDialogLeavesTheOverwriteQuestionToTheCallerAndAddsTheExtension) {
    QTemporaryDir dir;
    // This file has the very name the dialog will end up with, so Qt would ask about overwriting
    // it if that option were not set.
    QFile existing(dir.filePath(u"week.SCH"_s));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QtPrompts prompts;
    prompts.setFileDefaults(u"Schedules (*.sch)|*.SCH|All Files (*.*)|*.*"_s, u"SCH"_s);

    WhenShown<QFileDialog>([&dir](QFileDialog* d) {
        EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(d->nameFilters(),
                  (QStringList{u"Schedules (*.sch) (*.SCH *.sch)"_s, u"All Files (*.*) (*.*)"_s}));
        d->selectFile(dir.filePath(u"week"_s));
        static_cast<QDialog*>(d)->accept();  // the dialog's own checks run
    });
    FileDialogOptions options;
    options.folder = dir.path();
    // The typed "week" returns as "week.SCH" although that file exists; asking about it is up to
    // the caller.
    EXPECT_EQ(prompts.saveFile(options), std::optional<QString>(dir.filePath(u"week.SCH"_s)));

    WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(prompts.saveFile(options), std::nullopt);
}

// The first dialog starts in the data folder, later ones where the user
// last went.
TEST(QtPromptsUi, FileDialogsStartInTheDataFolderThenTheLastFolderUsed) {
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    QtPrompts prompts;
    prompts.setFileDefaults(u"Schedules (*.sch)|*.SCH|All Files (*.*)|*.*"_s, u"sch"_s);
    prompts.setStartFolder(data.path());
    QString started;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        started = d->directory().absolutePath();
        // Moving away from the start folder before accepting lets the second half tell the last
        // folder used from the data folder.
        d->setDirectory(elsewhere.path());
        d->selectFile(elsewhere.filePath(u"june"_s));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(prompts.saveFile({}), std::optional<QString>(elsewhere.filePath(u"june.sch"_s)));
    EXPECT_EQ(started, QDir(data.path()).absolutePath());

    prompts.setStartFolder(data.path());  // only the first time
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        started = d->directory().absolutePath();
        d->reject();
    });
    // Opening starts where saving ended, so both kinds of dialog share the remembered folder.
    EXPECT_EQ(prompts.openFile({}), std::nullopt);
    EXPECT_EQ(started, QDir(elsewhere.path()).absolutePath());
}

TEST(QtPromptsUi, StatusPanelTurnsIntoAProgressBarAndBack) {
    StatusPanelWidget panel;
    EXPECT_EQ(panel.objectName(), u"Panel3D2"_s);
    EXPECT_EQ(panel.text(), u"Ready"_s);
    panel.setText(u"Opening Schedule..."_s);
    EXPECT_EQ(panel.text(), u"Opening Schedule..."_s);
    panel.setProgressVisible(true);
    panel.setProgress(40);
    EXPECT_TRUE(panel.progressVisible());
    EXPECT_EQ(panel.progress(), 40);
    panel.setProgressVisible(false);
    EXPECT_FALSE(panel.progressVisible());

    // The busy pointer is set once and restored once, however often asked.
    panel.setBusy(true);
    panel.setBusy(true);
    // Qt keeps override cursors on a stack. Had the second setBusy(true) pushed another one, a
    // single setBusy(false) would leave it in place and the check below would fail.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    panel.setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A summary longer than the window is shortened with an ellipsis, whole in
// its tool tip and for screen readers, and never widens the window.
TEST(QtPromptsUi, ALongStatusTextFitsTheWindow) {
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    // The status bar takes ownership of the panel, so the test does not delete it.
    auto* panel = new StatusPanelWidget;
    window.statusBar()->addWidget(panel, 1);
    window.resize(400, 300);
    window.show();
    // The label has its real width only after the layout has run, and the shortening depends on
    // that width.
    QApplication::processEvents();
    QString text =
        u"21 heads short: Sunday 1st Shift 1, Sunday 2nd Shift 1, Sunday 3rd Shift 1, Monday 1st "
        u"Shift 1 and in 17 more shifts.  Pay $1,200.00 against a budget of $1,000.00, over budget."_s;
    panel->setText(text);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), 400);
    EXPECT_LE(window.minimumSizeHint().width(), 400);
    EXPECT_EQ(panel->text(), text);
    // The panel's text() gives the full text, while this inner label holds what is actually drawn.
    const auto* label = panel->findChild<QLabel*>(u"Panel3D2Text"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_EQ(label->toolTip(), text);
    EXPECT_EQ(label->accessibleName(), text);

    // Wide enough again, the whole text shows.
    window.resize(2400, 300);
    // The resize alone must bring the text back, so the panel has to work from the full text it
    // keeps and not from the shortened one.
    QApplication::processEvents();
    EXPECT_EQ(label->text(), text);
    panel->setText(u"Ready"_s);
    EXPECT_EQ(label->text(), u"Ready"_s);
    // The tool tip is there only while the text is cut, since otherwise it would repeat what can
    // be read.
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(QtPromptsUi, CancellableWorkOffersACancelByButtonOrEscape) {
    QWidget window;
    auto* panel = new StatusPanelWidget(&window);
    window.show();
    // Both rounds use the same panel, so the second also shows that a new setCancellable(true)
    // forgets the earlier request.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "button");
        panel->setText(u"Optimizing Schedule..."_s);
        panel->setCancellable(true);
        // The box is modal, yet setCancellable() returns at once, because the work has to carry on
        // while the box is up.
        QDialog* box = panel->cancelBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isModal());
        EXPECT_EQ(box->findChild<QLabel*>(u"WorkCancelText"_s)->text(), u"Optimizing Schedule..."_s);
        EXPECT_FALSE(panel->cancelRequested());
        if (byKey)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->findChild<QPushButton*>(u"Command1_1"_s)->click();
        // Cancelling just records the request for the running work to notice; taking the box down
        // is left to setCancellable(false).
        EXPECT_TRUE(panel->cancelRequested());
        panel->setCancellable(false);
        EXPECT_EQ(panel->cancelBox(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

}  // namespace
}  // namespace qv
