/*
 * Checks the desktop entries that setup writes, from single strings up to an installed menu. The
 * first test covers the quoting, escaping and file naming rules on their own. The second lets
 * CreateProgramGroup and CreateProgramItem write their files into the staging folder while fake
 * tools record the calls, and has desktop-file-validate judge the files. The last two put a real
 * ProcessRunner into a SetupState of their own, so that the xdg tools build a menu inside the
 * test's temporary folder. In each of these tests the group is created before the item.
 */
#include "setup/desktop_entry.h"
#include "setup/install_routines.h"
#include "setup_fakes.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace qv::test {
namespace {

// The expected strings are what a reader of the Exec line sees after C++ escaping is undone. A
// blank or an apostrophe brings quotes around the argument but no backslash; a dollar sign, double
// quote, backtick or backslash gets a backslash as well, so /a\b becomes "/a\\b". A percent sign
// is doubled without quotes, because a single one starts a field code. An empty argument becomes a
// pair of quotes, or it would vanish from the command line.
TEST(DesktopEntry, ExecArgumentsAreQuoted) {
    const struct {
        QString argument;
        QString exec;
    } cases[] = {
        {QStringLiteral("/opt/quorvant/quorvant"), QStringLiteral("/opt/quorvant/quorvant")},
        {QStringLiteral("/home/ann/My Apps/q"), QStringLiteral("\"/home/ann/My Apps/q\"")},
        {QStringLiteral("/home/ann/Q$HOME/q"), QStringLiteral("\"/home/ann/Q\\$HOME/q\"")},
        {QStringLiteral("/a\"b/`c`"), QStringLiteral("\"/a\\\"b/\\`c\\`\"")},
        {QStringLiteral("/a\\b"), QStringLiteral("\"/a\\\\b\"")},
        {QStringLiteral("/it's"), QStringLiteral("\"/it's\"")},
        {QStringLiteral("/100%"), QStringLiteral("/100%%")},
        {QString(), QStringLiteral("\"\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntry::ExecArgument(c.argument), c.exec) << c.argument.toStdString();
    // Escape is a second layer, applied to the whole value: a line break has to become \n because
    // an entry's value ends with its line.
    EXPECT_EQ(DesktopEntry::Escape(QStringLiteral("a\\b\nc")), QStringLiteral("a\\\\b\\nc"));
    // Capitals are lowered, the blank becomes a hyphen and the exclamation mark is dropped. The
    // prefix is added even when the title starts with the same word, which is why the title
    // "Quorvant" gives quorvant-quorvant.desktop in the tests below.
    EXPECT_EQ(DesktopEntry::FileName(QStringLiteral("Quorvant Setup!"), QStringLiteral(".desktop")),
              QStringLiteral("quorvant-quorvant-setup.desktop"));
}

// Returns the checker's exit status and puts what it printed into output. When the checker cannot
// be started or takes longer than 30 seconds the result is -1 and output stays as it was, so a
// machine without desktop-file-validate fails the test.
int Validate(const QString& path, QString& output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("desktop-file-validate"), {path});
    if (!p.waitForFinished(30000))
        return -1;
    output = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

// The entries the setup program writes pass the standard's own checker,
// also for folders with blanks, quotes and "$".
TEST(DesktopEntry, WrittenEntriesAreValid) {
    const QString folders[] = {
        QStringLiteral("/home/ann/QUORVANT"), QStringLiteral("/home/ann/My Apps/Quor$vant"),
        QStringLiteral("/home/ann/it's \"here\"\\now"), QStringLiteral("/srv/100% sure")};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // A fresh machine for each folder keeps the staging folder and the recorded tool runs
        // apart; the count of two runs below depends on it.
        SetupMachine m;
        // Having an icon file set is what makes the icon tool run, ahead of the menu tool.
        m.st.iconFile = m.path(QStringLiteral("quorvant.png"));
        CreateProgramGroup(m.st, QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.GRP"));
        CreateProgramItem(m.st, folder + QStringLiteral("/quorvant"), QStringLiteral("Quorvant"));
        ASSERT_TRUE(m.st.staging);
        const QString item = m.st.staging->filePath(QStringLiteral("quorvant-quorvant.desktop"));
        const QString group = m.st.staging->filePath(QStringLiteral("quorvant-quorvant.directory"));
        for (const QString& file : {item, group}) {
            QString output;
            EXPECT_EQ(Validate(file, output), 0) << output.toStdString();
            // Silence is required on top of exit status 0, so that a mere warning fails too.
            EXPECT_TRUE(output.isEmpty()) << output.toStdString();
        }
        const QString text = QString::fromUtf8(SetupMachine::Read(item));
        // The entry names the icon without folder or suffix, so the desktop looks it up in the
        // icon theme.
        EXPECT_TRUE(text.contains(QStringLiteral("Icon=quorvant\n")));
        // The item starts the installed program with this installation's settings folder.
        EXPECT_TRUE(
            text.contains(QStringLiteral("Exec=env QUORVANT_WINDIR=") + m.path(QStringLiteral("c/WINDOWS"))))
            << text.toStdString();
        ASSERT_EQ(m.tools.runs.size(), 2U);
        EXPECT_TRUE(m.tools.runs[0].startsWith(
            QStringLiteral("xdg-icon-resource install --novendor --mode user --size 48 ")));
    }
}

// The real xdg-desktop-menu, on a home folder of the test's own.
TEST(DesktopEntry, MenuGroupIsInstalledForTheUser) {
    SetupMachine m;
    // This runner starts real programs, so the state is built anew around it and borrows only the
    // other fakes from the machine.
    ProcessRunner runner;
    QProcessEnvironment env = m.env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    // Both variables point below c, the home folder of this machine; without them the tool could
    // pick folders from its own defaults.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m.path(QStringLiteral("c/.local/share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m.path(QStringLiteral("c/.config")));
    Platform platform(env);
    SetupState st(platform, m.prompts, m.screen, m.disks, m.installer, runner);
    const QString folder = m.path(QStringLiteral("c/My Apps/Q$"));
    // The file is called quorvant while the item below asks for QUORVANT. The entry is expected to
    // end in /quorvant, so the name found on disk has to win over the name passed in.
    SetupMachine::Write(folder + QStringLiteral("/quorvant"), Stamped("1.0.0"));
    CreateProgramGroup(st, QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.GRP"));
    CreateProgramItem(st, folder + QStringLiteral("/QUORVANT"), QStringLiteral("Quorvant"));
    RestoreProgramManager(st);
    const QString entry = m.path(QStringLiteral("c/.local/share/applications/quorvant-quorvant.desktop"));
    const QString text = QString::fromUtf8(SetupMachine::Read(entry));
    // Both layers show here: quoting turns Q$ into Q\$, and escaping the value turns that into
    // Q\\$, which this literal spells with four backslashes.
    EXPECT_TRUE(text.contains(QStringLiteral("/My Apps/Q\\\\$/quorvant\"\n"))) << text.toStdString();
    EXPECT_TRUE(
        QFileInfo(m.path(QStringLiteral("c/.local/share/desktop-directories/quorvant-quorvant.directory")))
            .isFile());
    // In user mode xdg-desktop-menu puts "user-" before the name of the menu file; in system mode,
    // as in the next test, it does not.
    const QString menu =
        QString::fromUtf8(SetupMachine::Read(m.path(QStringLiteral("c/.config/menus/applications-merged/"
                                                                   "user-quorvant-quorvant.menu"))));
    EXPECT_TRUE(menu.contains(QStringLiteral("quorvant-quorvant.desktop"))) << menu.toStdString();
}

// The menu for every user goes into the system folders it was given
// alone, made where they are missing: left to itself, the tool makes
// "/applications-merged" at the root of the file system, or gives up.
TEST(DesktopEntry, MenuForEveryUserGoesIntoTheSystemFolders) {
    // Decided before anything runs, since the copy would land outside the temporary folder.
    if (QFileInfo(QStringLiteral("/usr/share/gnome/apps")).isWritable())
        GTEST_SKIP() << "xdg-desktop-menu would copy the entry into that folder as well";
    SetupMachine m;
    QProcessEnvironment env = m.env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    Platform platform(env);
    ProcessRunner runner;
    SetupState st(platform, m.prompts, m.screen, m.disks, m.installer, runner);
    st.systemMenu = true;
    // These two stand in for the system's data and configuration folders, so the test writes only
    // below its own root and needs no special rights.
    st.menu.systemData = m.path(QStringLiteral("usr/local/share"));
    st.menu.systemConfig = m.path(QStringLiteral("etc/xdg"));
    st.iconFile = m.path(QStringLiteral("quorvant.png"));
    // With real tools the icon has to exist, because it is copied into the hicolor folder checked
    // below.
    SetupMachine::Write(st.iconFile, "png");
    const QString folder = m.path(QStringLiteral("opt/Quorvant"));
    SetupMachine::Write(folder + QStringLiteral("/quorvant"), Stamped("1.0.0"));

    const Status group = CreateProgramGroup(st, QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.GRP"));
    ASSERT_TRUE(group.ok()) << group.error().message().toStdString();
    const Status item =
        CreateProgramItem(st, folder + QStringLiteral("/quorvant"), QStringLiteral("Quorvant"));
    ASSERT_TRUE(item.ok()) << item.error().message().toStdString();
    // systemMenu still set and an empty note together mean that setup did not fall back to the
    // user's own menu.
    EXPECT_TRUE(st.systemMenu);
    EXPECT_TRUE(st.menuNote.isEmpty());
    for (const char* file : {"usr/local/share/applications/quorvant-quorvant.desktop",
                             "usr/local/share/desktop-directories/quorvant-quorvant.directory",
                             "usr/local/share/icons/hicolor/48x48/apps/quorvant.png",
                             "etc/xdg/menus/applications-merged/quorvant-quorvant.menu"})
        EXPECT_TRUE(QFileInfo(m.path(QLatin1String(file))).isFile()) << file;
    // In user mode the entry would land below c/.local, so its absence proves that no second copy
    // was made there.
    EXPECT_FALSE(QFileInfo::exists(m.path(QStringLiteral("c/.local"))));
    EXPECT_FALSE(QFileInfo::exists(m.path(QStringLiteral("c/.config"))));
}

}  // namespace
}  // namespace qv::test
