/*
 * Checks how a DOS-style world of drives, a Windows folder and names without case is laid over the
 * native file system. Each Platform is built from a made-up environment, so the variables of the
 * machine that runs the tests have no influence. The path tests create real files in a temporary
 * folder, because matching a name without case means looking at what is on the disk.
 */
#include "program/platform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qv {
namespace {

// The environment starts empty, so a variable that is not listed counts as unset.
QProcessEnvironment Env(std::initializer_list<std::pair<const char*, QString>> vars) {
    QProcessEnvironment env;
    for (const auto& [name, value] : vars)
        env.insert(QString::fromLatin1(name), value);
    return env;
}

// The parent folders are made first, since opening a file for writing does not create them. The
// file is left empty and closes when f goes out of scope.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(Platform, WindowsFolder) {
    const QString home = QStringLiteral("/home/ann");
    // The rows run from the strongest source to the weakest: QUORVANT_WINDIR is taken as it is but
    // for its trailing slash, XDG_CONFIG_HOME gets "/quorvant" added, and HOME gets
    // "/.config/quorvant". With none of them the folder is an empty string.
    const struct {
        QProcessEnvironment env;
        QString expected;
    } cases[] = {
        {Env({{"HOME", home},
              {"QUORVANT_WINDIR", QStringLiteral("/srv/win/")},
              {"XDG_CONFIG_HOME", QStringLiteral("/x")}}),
         QStringLiteral("/srv/win")},
        {Env({{"HOME", home}, {"XDG_CONFIG_HOME", QStringLiteral("/x/cfg")}}),
         QStringLiteral("/x/cfg/quorvant")},
        {Env({{"HOME", home}}), QStringLiteral("/home/ann/.config/quorvant")},
        // A relative XDG_CONFIG_HOME does not count.
        {Env({{"HOME", home}, {"XDG_CONFIG_HOME", QStringLiteral("cfg")}}),
         QStringLiteral("/home/ann/.config/quorvant")},
        {Env({}), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(Platform(c.env).windowsFolder(), c.expected);
    }
}

TEST(Platform, DriveTable) {
    // The drive letter may have either case in the variable name, but it must be a single letter:
    // QUORVANT_DRIVE_XY defines neither X: nor Y:.
    Platform p(Env({{"HOME", QStringLiteral("/home/ann")},
                    {"QUORVANT_DRIVE_D", QStringLiteral("/mnt/data/")},
                    {"QUORVANT_DRIVE_e", QStringLiteral("/mnt/e")},
                    {"QUORVANT_DRIVE_XY", QStringLiteral("/nowhere")}}));
    EXPECT_EQ(p.driveFolder(u'C'), QStringLiteral("/home/ann"));
    EXPECT_EQ(p.driveFolder(u'd'), QStringLiteral("/mnt/data"));
    EXPECT_EQ(p.driveFolder(u'E'), QStringLiteral("/mnt/e"));
    EXPECT_EQ(p.driveFolder(u'X'), QString());
    EXPECT_EQ(p.nativePath(QStringLiteral("X:\\A")), QString());

    p.mapDrive(u'c', QStringLiteral("/srv/c"));
    EXPECT_EQ(p.driveFolder(u'C'), QStringLiteral("/srv/c"));
    // Mapping a drive to an empty folder removes it.
    p.mapDrive(u'D', QString());
    EXPECT_EQ(p.driveFolder(u'D'), QString());

    // The environment may move C: away from the home folder.
    const Platform moved(
        Env({{"HOME", QStringLiteral("/home/ann")}, {"QUORVANT_DRIVE_C", QStringLiteral("/srv/c")}}));
    EXPECT_EQ(moved.driveFolder(u'C'), QStringLiteral("/srv/c"));
}

TEST(Platform, NativePathMatchesNamesWithoutCase) {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString d = dir.filePath(QStringLiteral("d"));
    Touch(home + QStringLiteral("/QuorVant/Week1.SCH"));
    Touch(d + QStringLiteral("/DATA/quorvant.cfg"));
    const Platform p(Env({{"HOME", home}, {"QUORVANT_DRIVE_D", d}}));

    // Parts of the path that exist take their spelling from the disk; a part that is not found,
    // and what follows it, keep the stored spelling. A leading backslash without a drive means C:.
    // An unmapped drive or a server path gives an empty string, while a path that starts with a
    // slash is already native and passes unchanged, even with a backslash in it.
    const struct {
        const char* stored;
        QString expected;
    } cases[] = {
        {"C:\\QUORVANT\\", home + QStringLiteral("/QuorVant")},
        {"c:\\quorvant\\week1.sch", home + QStringLiteral("/QuorVant/Week1.SCH")},
        {"C:\\quorvant\\new.sch", home + QStringLiteral("/QuorVant/new.sch")},
        {"C:\\Missing\\Sub\\x.sch", home + QStringLiteral("/Missing/Sub/x.sch")},
        {"\\QUORVANT\\WEEK1.SCH", home + QStringLiteral("/QuorVant/Week1.SCH")},
        {"C:/quorvant/./week1.sch", home + QStringLiteral("/QuorVant/Week1.SCH")},
        {"C:\\..\\..\\QUORVANT", home + QStringLiteral("/QuorVant")},  // no climbing above the drive
        {"D:\\data\\QUORVANT.CFG", d + QStringLiteral("/DATA/quorvant.cfg")},
        {"C:", home},
        {"E:\\QUORVANT\\", QString()},
        {"\\\\server\\share\\x", QString()},
        {"/srv/Week1.sch", QStringLiteral("/srv/Week1.sch")},
        {"/srv/a\\b", QStringLiteral("/srv/a\\b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(p.nativePath(QString::fromLatin1(c.stored)), c.expected);
    }
}

TEST(Platform, FindNoCasePrefersTheExactName) {
    QTemporaryDir dir;
    // These two names can only stand side by side where the file system tells upper from lower
    // case.
    Touch(dir.filePath(QStringLiteral("QUORVANT.INI")));
    Touch(dir.filePath(QStringLiteral("quorvant.ini")));
    Touch(dir.filePath(QStringLiteral("Quorvant.cfg")));
    const QString f = dir.path();
    EXPECT_EQ(Platform::findNoCase(f, QStringLiteral("quorvant.ini")), f + QStringLiteral("/quorvant.ini"));
    EXPECT_EQ(Platform::findNoCase(f, QStringLiteral("QUORVANT.INI")), f + QStringLiteral("/QUORVANT.INI"));
    EXPECT_EQ(Platform::findNoCase(f, QStringLiteral("QUORVANT.CFG")), f + QStringLiteral("/Quorvant.cfg"));
    // With no match, or no such folder, the name comes back as asked, ready for creating the file.
    EXPECT_EQ(Platform::findNoCase(f, QStringLiteral("quorvant.dat")), f + QStringLiteral("/quorvant.dat"));
    EXPECT_EQ(Platform::findNoCase(f + QStringLiteral("/none"), QStringLiteral("x")),
              f + QStringLiteral("/none/x"));
}

}  // namespace
}  // namespace qv
