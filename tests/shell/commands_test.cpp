/*
 * Checks the commands behind the menus and toolbar: leaving the program, starting and filling a
 * week, the recent-file list and launching a calculator. The tests follow one pattern: build a
 * TestApp, queue the answers the user would give, call the command on a context, then compare the
 * questions asked and the state left behind. Answers must be queued before the command runs, since
 * the prompts take them from the script. Where several cases share one TestApp, its questions,
 * files and list carry over from case to case.
 */
#include "shell/commands.h"

#include "schedule/file_commands.h"
#include "schedule/grid_build.h"

#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <optional>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kSaveQuestion = u"Save changes to file?"_s;

// An unsaved new week of no employees: a save asks for a file name.
void MakeUnsavedWeek(test::TestApp& app) {
    app.t.WeekStart = u"07/14/96"_s;
    app.t.WeekOpen = true;
    app.t.Dirty = true;
    app.grid.setCaption(u"Untitled"_s);
}

// How the user answers "Save changes to file?": not asked, No, Cancel, or
// Yes with the save dialog then completed or cancelled.
enum class Reply { NotAsked, No, Cancel, YesSaved, YesSaveCancelled };

// Must follow MakeUnsavedWeek, which sets Dirty: NotAsked works by clearing that flag again, so
// that there is nothing to save. The other replies leave it set and queue answers in the order
// they are needed, the button first and then the file.
void Script(test::TestApp& app, Reply reply) {
    switch (reply) {
        case Reply::NotAsked:
            app.t.Dirty = false;
            break;
        case Reply::No:
            app.prompts.answer(Msg::IdNo);
            break;
        case Reply::Cancel:
            app.prompts.answer(Msg::IdCancel);
            break;
        case Reply::YesSaved:
            app.prompts.answer(Msg::IdYes);
            app.prompts.chooseFile(app.path(u"week.sch"_s));
            break;
        case Reply::YesSaveCancelled:
            app.prompts.answer(Msg::IdYes);
            app.prompts.chooseFile(std::nullopt);
            break;
    }
}

// Checks that the save question came exactly once, or not at all for NotAsked. An ASSERT that
// fails here leaves this helper but not the calling test.
void ExpectAskedToSave(const test::TestApp& app, Reply reply) {
    if (reply == Reply::NotAsked) {
        EXPECT_TRUE(app.prompts.asked.empty());
        return;
    }
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].text, kSaveQuestion);
    EXPECT_EQ(app.prompts.asked[0].style, 35);
    // Nothing queued may be left over: for the two Yes replies this shows that the file dialog was
    // really reached.
    EXPECT_TRUE(app.prompts.exhausted());
}

// A new build leaves the current cell on no day cell: none of the edit
// commands would do anything there.
TEST(Commands, EnableScheduleCommandsEnablesTheWeekAndNoEditCommand) {
    // Paste is tried with the clipboard empty and loaded, because even a loaded clipboard must not
    // leave it enabled.
    for (const bool paste : {false, true}) {
        test::TestApp app;
        // The edit commands are switched on first; otherwise finding them disabled afterwards
        // would prove nothing.
        for (Command c : {Command::Cut, Command::Copy, Command::Delete})
            app.commands.setEnabled(c, true);
        app.commands.setEnabled(Command::Paste, paste);
        app.t.ClipLoaded = paste;

        EnableScheduleCommands(app.ctx);
        for (Command c : {Command::Save, Command::SaveAs, Command::Print, Command::WeekStat,
                          Command::TempAvail, Command::AutoSched, Command::EmpHours, Command::EmpPay,
                          Command::ShiftCoverage, Command::ShiftReqGraph, Command::ShiftReqCov})
            EXPECT_TRUE(app.commands.enabled(c)) << static_cast<int>(c);
        for (Command c : {Command::Cut, Command::Copy, Command::Delete, Command::Paste})
            EXPECT_FALSE(app.commands.enabled(c)) << static_cast<int>(c);
    }
}

// Runs ExitProgram and CloseRequest through the five replies, each in its own TestApp. A false
// result means that the program stays open, which happens when either the question or the save
// dialog is cancelled.
TEST(Commands, ExitAndCloseAskAboutUnsavedChanges) {
    const struct {
        Reply reply;
        bool ends;
    } cases[] = {
        {Reply::NotAsked, true},          {Reply::No, true}, {Reply::Cancel, false}, {Reply::YesSaved, true},
        {Reply::YesSaveCancelled, false},
    };
    for (const bool exit : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (exit ? "exit" : "close") << " reply " << static_cast<int>(c.reply));
            test::TestApp app;
            MakeUnsavedWeek(app);
            app.recent.AddRecentFile(u"C:\\WEEKS\\JULY.SCH"_s);
            Script(app, c.reply);

            EXPECT_EQ(exit ? ExitProgram(app.ctx) : CloseRequest(app.ctx), c.ends);
            ExpectAskedToSave(app, c.reply);
            EXPECT_EQ(QFileInfo::exists(app.path(u"week.sch"_s)), c.reply == Reply::YesSaved);
            // Answering No lets the program end but does not clear Dirty. The flag is down just
            // where there was nothing to save or the save was completed.
            EXPECT_EQ(app.t.Dirty, c.reply != Reply::NotAsked && c.reply != Reply::YesSaved);
            EXPECT_EQ(app.t.WeekOpen, true);
            // Only File > Exit stores the recent-file list; a completed save
            // put its file at the top.
            const QString top =
                c.reply == Reply::YesSaved ? app.path(u"week.sch"_s) : u"C:\\WEEKS\\JULY.SCH"_s;
            // The fallback "none" shows that nothing was stored. Exit with No gives
            // C:\WEEKS\JULY.SCH, while exit with Cancel, or a close with any reply, gives "none".
            EXPECT_EQ(app.settings.ReadINIString(u" 0"_s, u"none"_s), exit && c.ends ? top : u"none"_s);
        }
    }
}

// The two routes differ in one row: after Yes and a cancelled save dialog, the menu goes on to the
// new schedule and the toolbar stops. Cancelling the question itself stops both.
TEST(Commands, NewScheduleFromMenuGoesOnAfterAnySaveToolbarOnlyAfterACompletedOne) {
    const struct {
        Reply reply;
        bool menu;
        bool toolbar;
    } cases[] = {
        {Reply::NotAsked, true, true},          {Reply::No, true, true},
        {Reply::Cancel, false, false},          {Reply::YesSaved, true, true},
        {Reply::YesSaveCancelled, true, false},
    };
    for (const bool fromToolbar : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (fromToolbar ? "toolbar" : "menu") << " reply " << static_cast<int>(c.reply));
            test::TestApp app;
            MakeUnsavedWeek(app);
            Script(app, c.reply);
            EXPECT_EQ(NewScheduleCommand(app.ctx, fromToolbar), fromToolbar ? c.toolbar : c.menu);
            ExpectAskedToSave(app, c.reply);
        }
    }
}

TEST(Commands, AutoScheduleDeclinedStillMarksTheWeekChanged) {
    test::TestApp app;
    app.t.WeekOpen = true;
    app.t.Dirty = false;
    app.prompts.answer(Msg::IdCancel);  // the clearing question
    AutoScheduleCommand(app.ctx);
    EXPECT_TRUE(app.t.Dirty);
    EXPECT_EQ(app.prompts.asked.size(), 1u);
    // The busy sign must have been raised first and be down again at the end, even though the user
    // declined.
    ASSERT_FALSE(app.status.busyChanges.empty());
    EXPECT_TRUE(app.status.busyChanges.front());
    EXPECT_FALSE(app.status.busy);

    // So leaving now asks about saving.
    app.prompts.answer(Msg::IdCancel);
    EXPECT_FALSE(ExitProgram(app.ctx));
    // The list of questions still holds the clearing question from before, so the newest one is at
    // the back.
    EXPECT_EQ(app.prompts.asked.back().text, kSaveQuestion);
}

// Both ways of filling the week end by showing what is still short; only a
// filled week counts as changed by Optimize Schedule.
TEST(Commands, FillingTheWeekShowsWhatIsShort) {
    for (bool optimize : {false, true}) {
        SCOPED_TRACE(optimize ? "optimize" : "auto");
        test::TestApp app;
        app.t.WeekOpen = true;
        app.t.ShiftReq.fill(u"0"_s);
        // With three shifts a day and Sunday first, Monday has entries 3 to 5, and 4 is the middle
        // one. The need of 2 against 0 at work gives the "!" on the second of the three numbers
        // and the 2 heads short in the status text.
        app.t.ShiftReq[4] = u"2"_s;  // Monday's 2nd shift; nobody works
        app.prompts.answer(Msg::IdOk);
        optimize ? OptimizeScheduleCommand(app.ctx) : AutoScheduleCommand(app.ctx);
        EXPECT_TRUE(app.t.Dirty);
        EXPECT_EQ(app.grid.text(3, 2), u"  0 / 0! / 0"_s);
        EXPECT_TRUE(app.status.text().startsWith(u"2 heads short: Monday 2nd Shift 2."_s))
            << app.status.text().toStdString();

        // Dirty is lowered so that the declined run can be seen to leave it alone. This differs
        // from AutoScheduleCommand, which marks the week changed even when declined.
        app.t.Dirty = false;
        app.prompts.answer(Msg::IdCancel);
        OptimizeScheduleCommand(app.ctx);
        EXPECT_FALSE(app.t.Dirty);
    }
}

// Reads the captions from top to bottom; an empty string stands for an unused entry.
QStringList Captions(const RecentFiles& recent) {
    QStringList list;
    for (int i = 0; i < RecentFiles::kEntries; ++i)
        list << recent.caption(i);
    return list;
}

TEST(RecentFileList, NewestFirstWithoutRepeats) {
    test::TestApp app;
    // Paths are added oldest first, so A, added last, ends on top.
    for (const QString& p : {u"D"_s, u"C"_s, u"B"_s, u"A"_s})
        app.recent.AddRecentFile(p);
    ASSERT_EQ(Captions(app.recent), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));

    // The steps build on each other. E is new and pushes D off the full list; C then moves up from
    // the last place, and E from the second, with the others keeping their order and no path
    // listed twice.
    const struct {
        QString opened;
        QStringList then;
    } steps[] = {
        {u"E"_s, {u"E"_s, u"A"_s, u"B"_s, u"C"_s}},
        {u"C"_s, {u"C"_s, u"E"_s, u"A"_s, u"B"_s}},
        {u"E"_s, {u"E"_s, u"C"_s, u"A"_s, u"B"_s}},
    };
    for (const auto& s : steps) {
        app.recent.AddRecentFile(s.opened);
        EXPECT_EQ(Captions(app.recent), s.then) << s.opened.toStdString();
    }
}

TEST(RecentFileList, ClickedItemMovesToTopEvenWhenTheOpenFails) {
    test::TestApp app;
    for (const QString& p : {u"C:\\C.SCH"_s, u"C:\\B.SCH"_s, u"C:\\A.SCH"_s})
        app.recent.AddRecentFile(p);
    // The file has to exist under the name that C:\C.SCH leads to. Were it absent, the question
    // about a missing file would come instead of the message about a corrupted one.
    QFile damaged(app.path(u"C.SCH"_s));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a week");
    damaged.close();
    app.prompts.answer(Msg::IdOk);

    // Index 2 is C.SCH, the first path added and so the lowest in the list.
    OpenRecentFile(app.ctx, 2);
    EXPECT_EQ(Captions(app.recent), (QStringList{u"C:\\C.SCH"_s, u"C:\\A.SCH"_s, u"C:\\B.SCH"_s, QString()}));
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].text, u"File is either not a valid\rschedule or is corrupted."_s);

    // An entry without a caption cannot be clicked; nothing happens.
    OpenRecentFile(app.ctx, 3);
    EXPECT_EQ(app.prompts.asked.size(), 1u);
}

// An entry whose file is gone can only fail to open: it is offered for
// removal, and a removed entry stays away after the next start.
TEST(RecentFileList, AnEntryWhoseFileIsGoneIsOfferedForRemoval) {
    test::TestApp app;
    for (const QString& p : {u"C:\\C.SCH"_s, u"C:\\B.SCH"_s, u"C:\\A.SCH"_s})
        app.recent.AddRecentFile(p);
    // All three entries are stored now, so the second save has an old third entry to get rid of;
    // without this, the check after the restart would not show that a removal reaches the
    // settings.
    SaveRecentFiles(app.ctx);

    app.prompts.answer(Msg::IdNo);
    OpenRecentFile(app.ctx, 1);
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(u"B.SCH was not found."_s))
        << app.prompts.asked[0].text.toStdString();
    EXPECT_EQ(app.prompts.asked[0].style, Msg::YesNo | Msg::Question);
    // Answering No keeps the entry, and the click has still moved it to the top: A, B, C becomes
    // B, A, C.
    EXPECT_EQ(Captions(app.recent), (QStringList{u"C:\\B.SCH"_s, u"C:\\A.SCH"_s, u"C:\\C.SCH"_s, QString()}));

    // Index 1 is now A.SCH, because the click before changed the order. Yes removes it, and C
    // moves up to close the gap.
    app.prompts.answer(Msg::IdYes);
    OpenRecentFile(app.ctx, 1);
    EXPECT_EQ(Captions(app.recent), (QStringList{u"C:\\B.SCH"_s, u"C:\\C.SCH"_s, QString(), QString()}));
    EXPECT_FALSE(app.recent.visible(2));
    EXPECT_FALSE(app.t.WeekOpen);

    SaveRecentFiles(app.ctx);
    auto later = test::TestApp::Restart(app);
    LoadRecentFiles(later->ctx);
    EXPECT_EQ(Captions(later->recent), (QStringList{u"C:\\B.SCH"_s, u"C:\\C.SCH"_s, QString(), QString()}));
}

TEST(RecentFileList, LoadShowsTheStoredEntries) {
    // Entries stay at the number they were stored under, with gaps left open, and a stored "none"
    // counts as empty. The separator follows entry 0 alone: with just entry 1 filled, that entry
    // is visible and the separator is not.
    const struct {
        const char* ini;  // nullptr: no settings file
        QStringList captions;
        std::array<bool, 4> visible;
        bool separator;
    } cases[] = {
        {nullptr, {{}, {}, {}, {}}, {false, false, false, false}, false},
        {"[Quorvant]\r\n0=C:\\WEEKS\\A.SCH\r\n",
         {u"C:\\WEEKS\\A.SCH"_s, {}, {}, {}},
         {true, false, false, false},
         true},
        {"[Quorvant]\r\n1=C:\\B.SCH\r\n", {{}, u"C:\\B.SCH"_s, {}, {}}, {false, true, false, false}, false},
        {"[Quorvant]\r\n0=none\r\n3=/home/ann/d.sch\r\n2=none\r\n",
         {{}, {}, {}, u"/home/ann/d.sch"_s},
         {false, false, false, true},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no settings file");
        test::TestApp app;
        if (c.ini)
            ASSERT_TRUE(app.saveIni(c.ini));
        LoadRecentFiles(app.ctx);
        EXPECT_EQ(Captions(app.recent), c.captions);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(app.recent.visible(i), c.visible[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(app.recent.separatorVisible(), c.separator);
    }
}

TEST(RecentFileList, OneFileFromEmptyShowsOneEntryAndTheSeparator) {
    test::TestApp app;
    LoadRecentFiles(app.ctx);
    // Adding a path must show both the entry and the separator by itself, with no second load of
    // the list.
    app.recent.AddRecentFile(u"C:\\A.SCH"_s);
    EXPECT_TRUE(app.recent.visible(0));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(app.recent.visible(i));
    EXPECT_TRUE(app.recent.separatorVisible());
}

TEST(RecentFileList, SaveWritesOnlyTheEntriesThatHoldAPath) {
    test::TestApp app;
    ASSERT_TRUE(app.saveIni("[Quorvant]\r\nDirectory=C:\\QUORVANT\r\n1=C:\\B.SCH\r\n"));
    LoadRecentFiles(app.ctx);
    // The caption is set directly because AddRecentFile would put the path at the top; this leaves
    // entries 0 and 2 empty between the filled ones.
    app.recent.setCaption(3, u"C:\\D.SCH"_s);
    SaveRecentFiles(app.ctx);
    // The bytes are compared whole: the Directory line survives, the empty entries 0 and 2 get no
    // line, and entry 3 is added after the lines already there.
    EXPECT_EQ(app.iniBytes(),
              QByteArray("[Quorvant]\r\nDirectory=C:\\QUORVANT\r\n1=C:\\B.SCH\r\n3=C:\\D.SCH\r\n"));

    // A second program reads these bytes back, which shows that the gaps survive a save and a
    // load.
    test::TestApp again;
    ASSERT_TRUE(again.saveIni(app.iniBytes()));
    LoadRecentFiles(again.ctx);
    EXPECT_EQ(Captions(again.recent), Captions(app.recent));
}

// PATH for one test: the process's own, put back afterwards.
class ScopedPath {
public:
    // The old value is taken in the initializer, before the body overwrites it. PATH belongs to
    // the whole process, so the change reaches every lookup made while this object lives.
    explicit ScopedPath(const QString& path) : old_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~ScopedPath() { qputenv("PATH", old_); }
    // A copy would have its own destructor and put PATH back at a second, unexpected moment.
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    QByteArray old_;
};

// A stand-in calculator that leaves a mark when it runs.
QString MakeCalculator(const QString& folder, const QString& name, const QString& mark) {
    QString path = QDir(folder).filePath(name);
    QFile f(path);
    // An empty path reports the failure, as ASSERT cannot be used in a function with a result; the
    // callers check for it.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The mark is in single quotes so that a folder name with spaces still works. The interpreter
    // is given by its full path and echo is built into the shell, so the script runs even when
    // PATH holds nothing but the test's folder.
    f.write("#!/bin/sh\necho started > '" + mark.toLocal8Bit() + "'\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A started program runs on its own, so its mark may come after RunCalculator has returned. This
// looks every 20 ms for up to 10 seconds, and once more at the end in case the file came just as
// the time ran out.
bool AppearsSoon(const QString& path) {
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

// The message names every program looked for, so that the user knows what
// to install or what the setting named.
// The test program's context, but for the platform, which reads another
// environment.
Context WithPlatform(test::TestApp& app, const Platform& platform) {
    // The values are matched to the members of Context by position, so a change of order there has
    // to be repeated here.
    return {app.t,        app.grid, app.commands, app.prompts, app.status, app.clipboard, app.random,
            app.settings, platform, app.regional, app.recent,  app.totals, app.lock};
}

TEST(Calculator, MessageWhenNoneIsFoundNamesWhatWasLookedFor) {
    test::TestApp app;
    const QString bin = app.path(u"bin"_s);
    QDir().mkpath(bin);
    // PATH is reduced to an empty folder; otherwise a calculator installed on the machine would be
    // found and started.
    const ScopedPath path(bin);
    const QString listed = u"gnome-calculator, kcalc, galculator, mate-calc, qalculate-gtk, xcalc"_s;
    const struct {
        QString setting;  // QUORVANT_CALCULATOR
        QString text;
    } cases[] = {
        {{}, u"No calculator program was found (looked for "_s + listed + u")."_s},
        {u"mycalc"_s, u"No calculator program was found (looked for mycalc, "_s + listed + u")."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        QProcessEnvironment env = app.env;
        if (!c.setting.isEmpty())
            env.insert(u"QUORVANT_CALCULATOR"_s, c.setting);
        const Platform platform(env);
        Context withSetting = WithPlatform(app, platform);
        // Both cases use the same app, so the earlier message is cleared to let the count be 1
        // each time.
        app.prompts.asked.clear();
        app.prompts.answer(Msg::IdOk);
        RunCalculator(withSetting);
        ASSERT_EQ(app.prompts.asked.size(), 1u);
        EXPECT_EQ(app.prompts.asked[0].text, c.text);
        EXPECT_EQ(app.prompts.asked[0].style, 16);
        EXPECT_EQ(app.prompts.asked[0].title, u"Quorvant"_s);
    }
}

TEST(Calculator, StartsTheFirstProgramFoundAndNeverAShellCommand) {
    test::TestApp app;
    const QString bin = app.path(u"bin"_s);
    QDir().mkpath(bin);
    const QString mark = app.path(u"ran"_s);
    const QString script = MakeCalculator(bin, u"mycalc"_s, mark);
    ASSERT_FALSE(script.isEmpty());
    const ScopedPath path(bin);

    // The setting is taken as the name or path of one program, not as a command line. "mycalc now"
    // therefore starts nothing although mycalc is on PATH, and the `sh -c` text must not be run by
    // a shell.
    const struct {
        QString setting;  // QUORVANT_CALCULATOR
        QString listed;   // a calculator of the built-in list on PATH
        bool starts;
    } cases[] = {
        {script, {}, true},           {u"mycalc"_s, {}, true},
        {{}, u"xcalc"_s, true},       {u"sh -c 'echo x > "_s + mark + u"'"_s, {}, false},
        {u"mycalc now"_s, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toStdString() + " " + c.listed.toStdString());
        // A mark left by an earlier case would pass for a start in this one.
        QFile::remove(mark);
        if (!c.listed.isEmpty())
            ASSERT_FALSE(MakeCalculator(bin, c.listed, mark).isEmpty());
        QProcessEnvironment env = app.env;
        if (!c.setting.isEmpty())
            env.insert(u"QUORVANT_CALCULATOR"_s, c.setting);
        const Platform platform(env);
        Context withSetting = WithPlatform(app, platform);
        // Questions pile up over the cases, so the count is compared with the one before the call:
        // one more when nothing starts, the same otherwise.
        const size_t asked = app.prompts.asked.size();
        if (!c.starts)
            app.prompts.answer(Msg::IdOk);

        RunCalculator(withSetting);
        EXPECT_EQ(app.prompts.asked.size(), asked + (c.starts ? 0 : 1));
        if (c.starts)
            EXPECT_TRUE(AppearsSoon(mark));
        else
            EXPECT_FALSE(QFileInfo::exists(mark));
        // The listed calculator is taken away again because the built-in list is also searched
        // when a setting is not found; left on PATH, xcalc would start in the cases that expect a
        // message.
        if (!c.listed.isEmpty())
            QFile::remove(QDir(bin).filePath(c.listed));
    }
}

}  // namespace
}  // namespace qv
