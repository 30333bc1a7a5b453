// The start of the real program over a data folder with password protection
// on or off: the prompt, its wrong and right answers and its Cancel.

#include "shell/Application.h"

#include "model/config_file.h"
#include "model/tables.h"
#include "settings/GetPass.h"
#include "settings/password.h"
#include "shell/MDIMain.h"
#include "support/UiTestApp.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Everything Qt logs while a start runs.
QStringList* gLog = nullptr;
// Qt takes a plain function as its handler, which cannot capture the log, so it reaches it through
// gLog. While gLog is null, messages are dropped.
void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (gLog)
        *gLog << text;
}

// One thing done at the prompt. For a text, right says whether it should be accepted; for Cancel
// it is not looked at.
struct Entry {
    const char* text;  // nullptr: Cancel
    bool right;
};

// Protection and password are set apart from each other, so a case can have either one without the
// other.
struct StartCase {
    const char* name;
    bool protect;
    const char* password;  // nullptr: none set
    std::vector<Entry> entries;
    std::optional<int> exitCode;  // nothing: the main window opens
};

TEST(PasswordStartupUi, AsksOnlyWhenProtectedAndLetsInOnlyThePassword) {
    // With no password set, the empty text is the right answer: "x" is refused and "" opens the
    // program.
    const StartCase cases[] = {
        {"protection off, a password set", false, "Pear", {}, std::nullopt},
        {"right password", true, "Pear", {{"Pear", true}}, std::nullopt},
        {"wrong ones, then the right one",
         true,
         "Pear",
         {{"pear", false}, {"", false}, {"Pear", true}},
         std::nullopt},
        {"wrong one, then Cancel", true, "Pear", {{"Peach", false}, {nullptr, false}}, 0},
        {"Cancel", true, "Pear", {{nullptr, false}}, 0},
        {"no password, empty entry", true, nullptr, {{"x", false}, {"", true}}, std::nullopt},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestApp folder;
        // The two shift times are there to be found again after the start, as ShiftTimes[0] and
        // ShiftTimes[1].
        const std::pair<int, TaggedValue> records[] = {
            {CfgRec::ShiftTimes, TaggedValue::FromInt16(19)},
            {CfgRec::ShiftTimes + 1, TaggedValue::FromInt16(35)},
            {CfgRec::Protection, TaggedValue::FromInt16(c.protect ? -1 : 0)},
        };
        ASSERT_TRUE(ConfigFile(folder.t.CfgFile).write(records));
        if (c.password)
            ASSERT_TRUE(SetPassword(folder.t, QString::fromUtf8(c.password)));
        // Kept for the search through the log at the end.
        const QByteArray hash = ConfigFile(folder.t.CfgFile).read(CfgRec::PasswordArea).value().bytes();

        QStringList log;
        QStringList messages;
        bool prompted = false;
        test::FakeClock clock;
        // Set up before start(), which does not return while the prompt is open. A refused entry
        // leaves the prompt open, so this one call plays all the entries of a case.
        test::WhenModal<GetPass>(prompted, [&](GetPass& prompt) {
            auto* text = prompt.findChild<QLineEdit*>(u"Text1"_s);
            ASSERT_NE(text, nullptr);
            for (const Entry& e : c.entries) {
                if (!e.text) {
                    prompt.findChild<QPushButton*>(u"Command1_1"_s)->click();
                    return;
                }
                // A refused text stays in the field, so it has to go before the next one is typed.
                text->clear();
                QTest::keyClicks(text, QString::fromUtf8(e.text));
                bool boxShown = false;
                // The message box holds up click() until it is closed, so its answer must be in
                // place before OK is pressed.
                if (!e.right)
                    test::WhenModal<QMessageBox>(boxShown, [&messages](QMessageBox& box) {
                        messages << box.text();
                        box.button(QMessageBox::Ok)->click();
                    });
                auto* ok = prompt.findChild<QPushButton*>(u"Command1_0"_s);
                ok->click();
                QCoreApplication::processEvents();
                EXPECT_EQ(boxShown, !e.right);
                EXPECT_EQ(prompt.isVisible(), !e.right);
                if (!e.right) {
                    EXPECT_EQ(text->text(), QString::fromUtf8(e.text));
                    // The next try waits for the clock.
                    EXPECT_FALSE(ok->isEnabled());
                    // Moves the fake clock past the wait, so no real time is spent on it; qWaitFor
                    // then handles events until the button is enabled again.
                    clock.advance(30000);
                    EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }));
                }
            }
        });

        Application program(folder.env);
        // Has to come before start(), as the prompt and its waits run inside it.
        program.setClock(clock);
        gLog = &log;
        const QtMessageHandler previous = qInstallMessageHandler(Record);
        const std::optional<int> ended = program.start();
        // The old handler is put back first, then gLog is cleared, because it points to a log that
        // ends with this round of the loop.
        qInstallMessageHandler(previous);
        gLog = nullptr;
        QCoreApplication::processEvents();

        EXPECT_EQ(prompted, c.protect);
        EXPECT_EQ(ended, c.exitCode);
        // A main window exists exactly when start() gave no exit code.
        EXPECT_EQ(program.mainWindow() != nullptr, !c.exitCode.has_value());
        // One message is expected for each refused text and none for Cancel: "pear", "" and "Pear"
        // give two, "Peach" and Cancel give one.
        size_t wrong = 0;
        for (const Entry& e : c.entries)
            wrong += e.text && !e.right ? 1 : 0;
        EXPECT_EQ(messages, QStringList(static_cast<qsizetype>(wrong), u"Incorrect Password"_s));
        if (!c.exitCode) {
            // The stored shift times are loaded whether the prompt came or not.
            EXPECT_EQ(program.context().t.ShiftTimes[0], 19);
            EXPECT_EQ(program.context().t.ShiftTimes[1], 35);
        }
        // Neither the password nor its stored hash may reach the log. Every line contains the
        // empty string, so an empty hash is passed over.
        for (const QString& line : log) {
            if (c.password)
                EXPECT_FALSE(line.contains(QString::fromUtf8(c.password))) << line.toStdString();
            if (!hash.isEmpty())
                EXPECT_FALSE(line.contains(QString::fromLatin1(hash))) << line.toStdString();
        }
    }
}

}  // namespace
}  // namespace qv
