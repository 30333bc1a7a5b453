/*
 * Starts the program on a temporary folder and checks what StartProgram leaves behind: the paths
 * in the tables, the messages asked and the files on disk. A case writes the Directory setting,
 * creates the configuration file or leaves it out, queues the answer to an expected message, and
 * then starts. PasswordProtected is tested apart, on configuration files built from bytes. Each
 * case has a TestApp of its own, so nothing carries over.
 */
#include "shell/startup.h"

#include "model/config_file.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace qv {
namespace {

using test::TestApp;

// An empty file is enough here: StartProgram succeeds on a configuration file without records.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The paths start-up forms from the settings file's "Directory". Drive D:
// is the folder "d" of the test's temporary folder.
TEST(StartProgram, FormsThePathsFromTheDataFolder) {
    const struct {
        const char* name;
        const char* directory;  // nullptr: no settings file at all
        const char* cfgOnDisk;  // relative to the temporary folder
        const char* dataDir;
        const char* folder;  // where the files are, relative to the temporary folder
        const char* cfgFile;
    } cases[] = {
        {"no settings file", nullptr, "QUORVANT/quorvant.cfg", "C:\\QUORVANT\\", "QUORVANT", "quorvant.cfg"},
        {"no backslash", "D:\\DATA", "d/DATA/quorvant.cfg", "D:\\DATA\\", "d/DATA", "quorvant.cfg"},
        {"backslash", "D:\\DATA\\", "d/DATA/quorvant.cfg", "D:\\DATA\\", "d/DATA", "quorvant.cfg"},
        {"names in other case", "d:\\data", "d/Data/QUORVANT.CFG", "d:\\data\\", "d/Data", "QUORVANT.CFG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        app.platform.mapDrive(u'D', app.path(QStringLiteral("d")));
        // Without the setting the folder falls back to C:\QUORVANT\, which lies in the test's
        // temporary folder.
        if (c.directory)
            app.settings.WriteINIString(QStringLiteral("Directory"), QString::fromLatin1(c.directory));
        Touch(app.path(QString::fromLatin1(c.cfgOnDisk)));

        ASSERT_TRUE(StartProgram(app.ctx));
        const QString folder = app.path(QString::fromLatin1(c.folder)) + u'/';
        EXPECT_EQ(app.t.DataDir, QString::fromLatin1(c.dataDir));
        EXPECT_EQ(app.t.CfgFile, folder + QString::fromLatin1(c.cfgFile));
        // No case creates these files, so their names are lower case even beside QUORVANT.CFG.
        EXPECT_EQ(app.t.DatFile, folder + QStringLiteral("quorvant.dat"));
        EXPECT_EQ(app.t.SchedFile, folder + QStringLiteral("untitled.sch"));
        EXPECT_EQ(app.t.HelpFile, folder + QStringLiteral("quorvant.hlp"));
        EXPECT_TRUE(app.prompts.asked.empty());
        EXPECT_EQ(app.settings.section(), QStringLiteral("Quorvant"));
        EXPECT_EQ(app.settings.file(), QStringLiteral("QUORVANT.INI"));
    }
}

TEST(StartProgram, TakesANativeDataFolderAsItIs) {
    TestApp app;
    const QString native = app.path(QStringLiteral("native"));
    app.settings.WriteINIString(QStringLiteral("Directory"), native);
    Touch(native + QStringLiteral("/quorvant.cfg"));
    ASSERT_TRUE(StartProgram(app.ctx));
    // A native path gets a slash at its end, not a backslash.
    EXPECT_EQ(app.t.DataDir, native + u'/');
    EXPECT_EQ(app.t.CfgFile, native + QStringLiteral("/quorvant.cfg"));
}

TEST(StartProgram, MissingConfigurationFileEndsTheProgram) {
    const struct {
        const char* name;
        QString directory;  // empty: no settings file
        // The long row has 3 + 297 = 300 characters; 254 of them are kept and the backslash makes
        // 255.
        QString dataDir;
    } cases[] = {
        {"file missing", QString(), QStringLiteral("C:\\QUORVANT\\")},
        {"folder missing", QStringLiteral("C:\\NOWHERE"), QStringLiteral("C:\\NOWHERE\\")},
        {"drive not mapped", QStringLiteral("E:\\DATA"), QStringLiteral("E:\\DATA\\")},
        {"300 characters", QStringLiteral("C:\\") + QString(297, u'x'),
         QStringLiteral("C:\\") + QString(251, u'x') + u'\\'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        if (!c.directory.isEmpty())
            app.settings.WriteINIString(QStringLiteral("Directory"), c.directory);
        // The answer has to be queued first, as the message is asked inside StartProgram.
        app.prompts.answer(Msg::IdOk);

        EXPECT_FALSE(StartProgram(app.ctx));
        // DataDir is set even when the start fails.
        EXPECT_EQ(app.t.DataDir, c.dataDir);
        ASSERT_EQ(app.prompts.asked.size(), 1u);
        EXPECT_EQ(app.prompts.asked[0].text,
                  QStringLiteral("Configuration file (QUORVANT.CFG)\rdoes not exist."));
        EXPECT_EQ(app.prompts.asked[0].style, 16);
        EXPECT_EQ(app.prompts.asked[0].title, QString());
    }
}

// A program stopped while QSaveFile or the employee file's removal wrote
// left its temporary files; the next start removes them and says the change
// was dropped, the files being as they were.
TEST(StartProgram, RemovesTheTemporaryFilesOfAStoppedWrite) {
    TestApp app;
    Touch(app.dataPath(QStringLiteral("quorvant.cfg")));
    // One leftover for each kind of write: suffixed copies of the configuration and settings
    // files, and the fixed name $$$$.$$$ in the data folder.
    const QStringList left = {app.dataPath(QStringLiteral("quorvant.cfg.Kx3fQa")),
                              app.dataPath(QStringLiteral("$$$$.$$$")),
                              app.path(QStringLiteral("QUORVANT.INI.b7YtRe"))};
    for (const QString& f : left)
        Touch(f);
    app.prompts.answer(Msg::IdOk);
    ASSERT_TRUE(StartProgram(app.ctx));
    for (const QString& f : left)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    // Three leftovers give a single message, which names the files they belong to; quorvant.dat is
    // named for $$$$.$$$.
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].style, Msg::Information);
    for (const char* name : {"quorvant.cfg", "quorvant.dat", "QUORVANT.INI"})
        EXPECT_TRUE(app.prompts.asked[0].text.contains(QLatin1String(name))) << name;
}

TEST(PasswordProtected, ReadsConfigurationRecord100) {
    // The lengths are given because the literals hold zero bytes, and a QByteArray made without a
    // length would end at the first one.
    const struct {
        const char* name;
        QByteArray record100;  // nothing: the file ends before it
        bool expected;
    } cases[] = {
        {"on", QByteArray("\x02\x00\xFF\xFF", 4), true},
        {"off", QByteArray("\x02\x00\x00\x00", 4), false},
        {"as a text", QByteArray("\x08\x00\x02\x00-1", 6), true},
        {"not written", QByteArray(), false},
        // A flag that cannot be read asks for the password rather than skip it.
        {"unknown kind", QByteArray("\x63\x00", 2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        // 99 zeroed records come first, so record 100 starts at 99 * kRecordLength. With nothing
        // appended the file ends there, and the flag counts as off.
        QByteArray file(99 * ConfigFile::kRecordLength, '\0');
        if (!c.record100.isEmpty())
            file += c.record100.leftJustified(ConfigFile::kRecordLength, '\0');
        QFile f(app.t.CfgFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        // Closing flushes the buffered bytes before PasswordProtected reads the file by its path.
        f.close();
        EXPECT_EQ(PasswordProtected(app.ctx), c.expected);
    }
}

}  // namespace
}  // namespace qv
