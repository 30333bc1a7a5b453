// The week named on the command line opens as a recent-file item opens it,
// once the main window is up: the window never waits for the week's read.

#include "program/QtPrompts.h"
#include "program/schedule_grid.h"
#include "shell/Application.h"
#include "shell/MDIMain.h"
#include "shell/command_line.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// A small business's week saved by the program's own command; its bytes.
QByteArray SavedWeek(test::TestApp& folder) {
    test::WriteSmallBusiness(folder);
    const QString week = folder.path(u"saved.sch"_s);
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    EXPECT_EQ(RunInvocation(ParseCommandLine({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s,
                                              u"-o"_s, week}),
                            folder.env, o, e),
              kExitOk)
        << err.toStdString();
    QFile file(week);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A named pipe whose writer is held here: the program's read of it waits
// until the test sends the week and lets go.
class HeldPipe {
public:
    explicit HeldPipe(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        if (mkfifo(name.constData(), 0600) == 0)
            fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    }
    ~HeldPipe() { release(); }
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;

    bool ready() const { return fd_ >= 0; }
    bool send(const QByteArray& bytes) const {
        return ::write(fd_, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    }
    void release() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Runs once when the Cancel box of the week's read shows: the read then waits
// inside the event loop, so whatever the test does meanwhile runs from there.
void WhileReading(StatusPanelWidget* panel, std::function<void()> step) {
    auto* poll = new QTimer(panel);
    QObject::connect(poll, &QTimer::timeout, panel, [poll, panel, step = std::move(step)] {
        if (!panel->cancelBox())
            return;
        poll->stop();
        poll->deleteLater();
        step();
    });
    poll->start(5);
}

TEST(StartupWeekUi, TheWindowIsUpBeforeTheWeekIsReadAndTheGridFillsAfter) {
    test::TestApp folder;
    const QByteArray bytes = SavedWeek(folder);
    ASSERT_FALSE(bytes.isEmpty());
    const QString week = folder.path(u"june.sch"_s);
    HeldPipe pipe(week);
    ASSERT_TRUE(pipe.ready());

    Application program(folder.env);
    program.setStartupWeek(week);
    ASSERT_EQ(program.start(), std::nullopt);
    MDIMain* main = program.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(program.context().t.WeekOpen);
    EXPECT_EQ(main->windowTitle(), u"Quorvant"_s);

    // The read waits for the pipe; the window is up meanwhile, with the note
    // and a Cancel.
    StatusPanelWidget* panel = main->statusPanel();
    bool reading = false;
    WhileReading(panel, [&] {
        reading = true;
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(panel->text(), u"Opening Schedule..."_s);
        EXPECT_FALSE(program.context().t.WeekOpen);
        EXPECT_TRUE(pipe.send(bytes));
        pipe.release();
    });
    ASSERT_TRUE(QTest::qWaitFor([&program] { return program.context().t.WeekOpen; }));
    EXPECT_TRUE(reading);
    EXPECT_EQ(panel->cancelBox(), nullptr);
    EXPECT_GT(program.context().grid.rowCount(), 0);
    EXPECT_EQ(main->windowTitle(), u"june.sch[*] - Quorvant"_s);
    EXPECT_FALSE(main->isWindowModified());
    EXPECT_EQ(panel->text(), u"Ready"_s);
}

TEST(StartupWeekUi, CancelLeavesTheProgramWithoutAWeek) {
    test::TestApp folder;
    const QByteArray bytes = SavedWeek(folder);
    const QString week = folder.path(u"june.sch"_s);
    HeldPipe pipe(week);
    ASSERT_TRUE(pipe.ready());

    Application program(folder.env);
    program.setStartupWeek(week);
    ASSERT_EQ(program.start(), std::nullopt);
    StatusPanelWidget* panel = program.mainWindow()->statusPanel();
    bool cancelled = false;
    WhileReading(panel, [&] {
        auto* cancel = panel->cancelBox()->findChild<QPushButton*>(u"Command1_1"_s);
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        cancelled = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled && panel->cancelBox() == nullptr; }));
    EXPECT_EQ(panel->text(), u"Ready"_s);

    // The week that arrives after the Cancel is not taken.
    ASSERT_TRUE(pipe.send(bytes));
    pipe.release();
    QTest::qWait(50);
    EXPECT_FALSE(program.context().t.WeekOpen);
    EXPECT_EQ(program.context().grid.rowCount(), 0);
    EXPECT_EQ(program.mainWindow()->windowTitle(), u"Quorvant"_s);
}

}  // namespace
}  // namespace qv
