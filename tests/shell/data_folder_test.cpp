// The data folder holds Social Security numbers, wages and the password
// hash: what earlier versions left open to the other users of the machine is
// closed at start-up, and the user is told.

#include "shell/data_folder.h"

#include "shell/command_line.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/stat.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void Make(const QString& path, mode_t mode) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The modes below are those of a umask of 022, whatever the test was started
// with.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() : oldMask_(::umask(022)) {}
    ~DataFolderTest() override { ::umask(oldMask_); }

private:
    mode_t oldMask_;
};

TEST_F(DataFolderTest, AnOpenFolderAndItsDataFilesBecomeTheOwnersAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.filePath(u"QUORVANT"_s)));
    const QString folder = QFileInfo(dir.filePath(u"QUORVANT"_s)).canonicalFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const struct {
        const char* name;
        mode_t before, after;
    } files[] = {
        {"quorvant.cfg", 0644, 0600},
        {"QUORVANT.DAT", 0644, 0600},
        {"quorvant.db", 0640, 0600},
        {"week 1.sch", 0664, 0600},
        {"quorvant.cfg.Ab12Cd", 0644, 0600},  // left by a write that was killed
        {"$$$$.$$$", 0644, 0600},
        {"quorvant.ini", 0600, 0600},
        {"quorvant.exe", 0755, 0755},  // the program setup put beside the data
        {"notes.txt", 0644, 0644},     // not the program's
    };
    for (const auto& f : files)
        Make(QDir(folder).filePath(QString::fromLatin1(f.name)), f.before);

    EXPECT_EQ(
        TightenDataFolder(folder + u'/'),
        u"Other users could read the data folder %1 and 6 of its files; now only you can."_s.arg(folder));
    EXPECT_EQ(Mode(folder), 0700u);
    for (const auto& f : files)
        EXPECT_EQ(Mode(QDir(folder).filePath(QString::fromLatin1(f.name))), f.after) << f.name;

    // Once closed, nothing more is said; a file opened again is closed alone.
    EXPECT_EQ(TightenDataFolder(folder), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(folder + u"/quorvant.cfg"_s).constData(), 0644), 0);
    EXPECT_EQ(
        TightenDataFolder(folder),
        u"Other users could read 1 of the files in the data folder %1; now only you can."_s.arg(folder));
    EXPECT_EQ(Mode(folder + u"/quorvant.cfg"_s), 0600u);
}

// Several users who share a data folder through its group keep sharing it;
// only others are shut out.
TEST_F(DataFolderTest, AFolderSharedWithItsGroupIsClosedToOthersOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.filePath(u"QUORVANT"_s)));
    const QString folder = QFileInfo(dir.filePath(u"QUORVANT"_s)).canonicalFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
    Make(folder + u"/quorvant.cfg"_s, 0664);
    Make(folder + u"/quorvant.dat"_s, 0660);
    EXPECT_EQ(
        TightenDataFolder(folder),
        u"Other users could read the data folder %1 and 1 of its files; now only you can."_s.arg(folder));
    EXPECT_EQ(Mode(folder), 02770u);
    EXPECT_EQ(Mode(folder + u"/quorvant.cfg"_s), 0660u);
    EXPECT_EQ(Mode(folder + u"/quorvant.dat"_s), 0660u);
}

// A data folder of "C:\" is the home folder itself, which is the user's to
// share; the data files in it are still closed.
TEST_F(DataFolderTest, TheHomeFolderStaysAsItIs) {
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);
    Make(home + u"/quorvant.cfg"_s, 0644);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const QString note = TightenDataFolder(home);
    qputenv("HOME", oldHome);
    EXPECT_EQ(note,
              u"Other users could read 1 of the files in the data folder %1; now only you can."_s.arg(home));
    EXPECT_EQ(Mode(home), 0755u);
    EXPECT_EQ(Mode(home + u"/quorvant.cfg"_s), 0600u);
}

// A command says on its error stream what start-up closed; what it writes
// outside the data folder keeps the usual modes, to be passed on.
TEST_F(DataFolderTest, ACommandSaysWhatItClosedAndItsOutputsStayShared) {
    test::TestApp app;
    test::WriteSmallBusiness(app);
    const QString data = QFileInfo(app.dataPath({})).canonicalFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);
    for (const char* name : {"quorvant.cfg", "quorvant.dat"})
        ASSERT_EQ(::chmod(QFile::encodeName(app.dataPath(QLatin1String(name))).constData(), 0644), 0);

    auto run = [&app](const QStringList& args, QString& err) {
        QString out;
        QTextStream o(&out);
        QTextStream e(&err);
        return RunInvocation(ParseCommandLine(args), app.env, o, e, ReadPasswordFromTerminal);
    };
    const QString week = app.path(u"week.sch"_s);
    QString err;
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, week}, err),
              kExitOk)
        << err.toStdString();
    EXPECT_EQ(
        err,
        u"quorvant: Other users could read the data folder %1 and 2 of its files; now only you can.\n"_s.arg(
            data));
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(app.dataPath(u"quorvant.dat"_s)), 0600u);

    const QString csv = app.path(u"week.csv"_s);
    err.clear();
    ASSERT_EQ(run({u"export"_s, week, u"--csv"_s, csv}, err), kExitOk) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_EQ(Mode(week), 0644u);
    EXPECT_EQ(Mode(csv), 0644u);
}

}  // namespace
}  // namespace qv
