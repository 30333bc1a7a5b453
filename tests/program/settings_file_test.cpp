/*
 * Checks the INI file layer against real files: what it reads, which bytes it writes, and what
 * remains when a write fails. A test usually puts raw bytes into a temporary Windows folder, calls
 * SettingsFile, and compares the whole file afterwards, so a stray change to an unrelated line
 * shows up. The selected section and file name stay with the object and apply to the calls that do
 * not name their own. Write and delete calls return 0 on failure and something else on success.
 */
#include "program/settings_file.h"

#include "program/platform.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>

namespace qv {
namespace {

QProcessEnvironment EnvFor(const QString& home, const QString& windir) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QUORVANT_WINDIR"), windir);
    return env;
}

// A Windows folder of its own for each test, with QUORVANT.INI selected.
class SettingsFileTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so settings is ready to take the section
    // and file that the tests rely on.
    SettingsFileTest() { settings.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI")); }

    QString iniPath() const { return windir + QStringLiteral("/QUORVANT.INI"); }

    // The folder is made here and not in the constructor, because one test needs it to be absent.
    // Opening for writing empties the file, so a second call replaces the contents.
    void writeIni(const QByteArray& bytes, const QString& name = QStringLiteral("QUORVANT.INI")) {
        QDir().mkpath(windir);
        QFile f(windir + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The marker tells a file that cannot be opened from one that is empty.
    QByteArray iniBytes(const QString& name = QStringLiteral("QUORVANT.INI")) const {
        QFile f(windir + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The default is a text no test file holds, so a missing key is not confused with an empty
    // value.
    QString read(const char* key) const {
        return settings.ReadINIString(QString::fromUtf8(key), QStringLiteral("<default>"));
    }

    // The order of these members matters: windir is built from dir, platform from both, and
    // settings refers to platform. Members are initialized from top to bottom.
    QTemporaryDir dir;
    QString windir = dir.filePath(QStringLiteral("win"));
    Platform platform{EnvFor(dir.filePath(QStringLiteral("home")), windir)};
    SettingsFile settings{platform};
};

TEST_F(SettingsFileTest, ReadsKeysAsTheProfileFunctionsDo) {
    // Section names match without case and without the blanks inside the brackets. Blanks around a
    // key and its value are dropped, and one matching pair of single or double quotes is removed
    // while the blanks inside it stay. A quote without its partner belongs to the value.
    writeIni(
        "; settings\r\n"
        "[Other]\r\n"
        "Directory=wrong section\r\n"
        "[ QUORVANT ]\r\n"
        "  DIRECTORY  =  D:\\DATA  \r\n"
        " 0=C:\\WEEK1.SCH\r\n"
        "Dept 1=\"Main Store\"\r\n"
        "Dept 2='  padded '\r\n"
        "Dept 3=\"unbalanced'\r\n"
        "Dept 4=\"\r\n"
        ";Dept 5=commented out\r\n"
        "ShiftReq 1=\r\n"
        "no equals sign\r\n");
    // " 0" and "0" name the same key, since the key asked for is trimmed as well. An empty value
    // is returned as empty and does not fall back to the default, unlike a line without an equals
    // sign.
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Directory", "D:\\DATA"},       {"directory", "D:\\DATA"},
        {" 0", "C:\\WEEK1.SCH"},         {"0", "C:\\WEEK1.SCH"},
        {"Dept 1", "Main Store"},        {"DEPT 2", "  padded "},
        {"Dept 3", "\"unbalanced'"},     {"Dept 4", "\""},
        {"Dept 5", "<default>"},         {"ShiftReq 1", ""},
        {"no equals sign", "<default>"}, {"Missing", "<default>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(read(c.key), QString::fromUtf8(c.expected));
    }
}

TEST_F(SettingsFileTest, ReadsAnyLineEndingAndAppendsWithCrLf) {
    for (const char* ending : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(ending).toHex().toStdString());
        const QByteArray e(ending);
        // The blank line before [Next] shows where a new key goes: after the last key of its
        // section, not after the gap.
        const QByteArray original = "[Quorvant]" + e + "a=1" + e + e + "[Next]" + e + "b=2";
        writeIni(original);
        EXPECT_EQ(read("a"), QStringLiteral("1"));
        EXPECT_EQ(read("b"), QStringLiteral("<default>"));

        EXPECT_NE(settings.WriteINIString(QStringLiteral("c"), QStringLiteral("3")), 0);
        // The added line ends in CR LF whatever the file uses, and the old lines keep the endings
        // they had.
        EXPECT_EQ(iniBytes(), "[Quorvant]" + e + "a=1" + e + "c=3\r\n" + e + "[Next]" + e + "b=2");
        // The last line has no ending; a key after it gets one first.
        SettingsFile next(platform);
        next.SelectINIFile(QStringLiteral("next"), QStringLiteral("QUORVANT.INI"));
        EXPECT_NE(next.WriteINIString(QStringLiteral("d"), QStringLiteral("4")), 0);
        EXPECT_EQ(iniBytes(), "[Quorvant]" + e + "a=1" + e + "c=3\r\n" + e + "[Next]" + e + "b=2\r\nd=4\r\n");
        EXPECT_EQ(next.ReadINIString(QStringLiteral("B"), {}), QStringLiteral("2"));
    }
}

TEST_F(SettingsFileTest, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
    EXPECT_EQ(read("Directory"), QStringLiteral("<default>"));
    EXPECT_EQ(settings.ReadINIInt(QStringLiteral("Dept 1"), 7), 7);
    // Deleting from a file that does not exist counts as done, and must not create the folder or
    // the file.
    EXPECT_EQ(settings.DeleteINIKey(QStringLiteral("Dept 1")), 1);
    EXPECT_FALSE(QFileInfo::exists(windir));

    // The first write makes the folder, the file and the section header, which takes the spelling
    // given to SelectINIFile. The leading blank of the key is not written.
    EXPECT_NE(settings.WriteINIString(QStringLiteral(" 0"), QStringLiteral("C:\\WEEK1.SCH")), 0);
    EXPECT_NE(settings.WriteINIInt(QStringLiteral("ShiftReq 1"), -2), 0);
    EXPECT_EQ(iniBytes(), QByteArray("[Quorvant]\r\n0=C:\\WEEK1.SCH\r\nShiftReq 1=-2\r\n"));
    EXPECT_EQ(read(" 0"), QStringLiteral("C:\\WEEK1.SCH"));
    // It names the data folder and the user's recent weeks: the user's alone.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(windir).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits together with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(SettingsFileTest, RewriteKeepsEverythingElseByteForByte) {
    // One line here ends in LF alone among CR LF lines, so a rewrite that evened out the endings
    // would be noticed.
    const QByteArray head =
        "; made by hand\r\n"
        "[Quorvant]\r\n"
        "Directory=C:\\QUORVANT\n"
        "; departments\r\n";
    const QByteArray tail =
        "\r\n"
        "; the rest\r\n"
        "[Other]\r\n"
        "x = 1\r\n";
    writeIni(head + "Dept 1=Main\r\n" + tail);

    EXPECT_NE(settings.WriteINIString(QStringLiteral("Dept 2"), QStringLiteral("Bakery")), 0);
    EXPECT_EQ(iniBytes(), head + "Dept 1=Main\r\nDept 2=Bakery\r\n" + tail);

    // An existing key is rewritten in its place, whatever its case in the file.
    EXPECT_NE(settings.WriteINIString(QStringLiteral("DEPT 1"), QStringLiteral("Deli")), 0);
    // The line takes the caller's spelling of the key, "DEPT 1", and keeps its position.
    EXPECT_EQ(iniBytes(), head + "DEPT 1=Deli\r\nDept 2=Bakery\r\n" + tail);

    test::ScriptedPrompts prompts;
    // This call names its own section and file, so the selection plays no part. The file is found
    // under its other spelling, and the unknown section is added at the end.
    EXPECT_NE(settings.WriteINIValue(QStringLiteral("Setup"), QStringLiteral("quorvant.ini"),
                                     QStringLiteral("k"), QStringLiteral("v"), prompts),
              0);
    EXPECT_EQ(iniBytes(), head + "DEPT 1=Deli\r\nDept 2=Bakery\r\n" + tail + "[Setup]\r\nk=v\r\n");
    EXPECT_TRUE(prompts.asked.empty());
}

// Only the first section of a name counts, for reading, writing and removing:
// the keys of a later "[QUORVANT]" are neither found nor touched.
TEST_F(SettingsFileTest, ASectionGivenTwiceIsReadAndWrittenInItsFirstPlace) {
    // Without regard to case this is the same name as the section at the top of the file.
    const QByteArray later = "[QUORVANT]\r\nDept 1=later\r\nDept 9=later only\r\n";
    writeIni("[Quorvant]\r\nDirectory=D:\\DATA\r\n[Other]\r\nx=1\r\n" + later);
    EXPECT_EQ(read("Directory"), QStringLiteral("D:\\DATA"));
    EXPECT_EQ(read("Dept 1"), QStringLiteral("<default>"));
    EXPECT_EQ(read("Dept 9"), QStringLiteral("<default>"));

    EXPECT_NE(settings.WriteINIString(QStringLiteral("Dept 1"), QStringLiteral("Main")), 0);
    // The key exists only in the later section, so there is nothing to remove: the call succeeds
    // and that line stays.
    EXPECT_NE(settings.DeleteINIKey(QStringLiteral("Dept 9")), 0);
    EXPECT_EQ(iniBytes(), "[Quorvant]\r\nDirectory=D:\\DATA\r\nDept 1=Main\r\n[Other]\r\nx=1\r\n" + later);
    EXPECT_EQ(read("Dept 1"), QStringLiteral("Main"));
}

TEST_F(SettingsFileTest, DeleteRemovesTheLineAndClearLeavesAnEmptyValue) {
    // " 0=A.SCH" and "0=again" are the same key once trimmed. Removing just the first would make
    // the second one show through, so the delete has to take both, but not the "0" in [Other].
    const QByteArray original = "[Quorvant]\r\n 0=A.SCH\r\n 1=B.SCH\r\n0=again\r\n[Other]\r\n0=kept\r\n";
    writeIni(original);

    EXPECT_NE(settings.DeleteINIKey(QStringLiteral("Missing")), 0);
    EXPECT_EQ(iniBytes(), original);

    EXPECT_NE(settings.DeleteINIKey(QStringLiteral(" 0")), 0);
    EXPECT_EQ(iniBytes(), QByteArray("[Quorvant]\r\n 1=B.SCH\r\n[Other]\r\n0=kept\r\n"));
    EXPECT_EQ(read("0"), QStringLiteral("<default>"));

    // Clearing keeps the key with an empty value, so a later read gives an empty string and not
    // the default.
    EXPECT_NE(settings.ClearINIKey(QStringLiteral(" 1")), 0);
    EXPECT_EQ(iniBytes(), QByteArray("[Quorvant]\r\n1=\r\n[Other]\r\n0=kept\r\n"));
    EXPECT_EQ(read(" 1"), QString());
}

TEST_F(SettingsFileTest, LongValuesReadAsTheirFirst254Characters) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    // In the last row the emoji takes UTF-16 units 254 and 255. A plain cut at 254 would leave
    // half of it, so the result ends after 253 characters.
    const struct {
        const char* name;
        QString value;
        QString expected;
    } cases[] = {
        {"300 characters", QString(300, u'x'), QString(254, u'x')},
        {"exactly 254", QString(254, u'y'), QString(254, u'y')},
        {"no half character", QString(253, u'z') + emoji + QStringLiteral("tail"), QString(253, u'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni("[Quorvant]\r\nDirectory=" + c.value.toUtf8() + "\r\n");
        EXPECT_EQ(read("Directory"), c.expected);
        QString text;
        int number = 0;
        // The 0 before the two outputs asks for the text; the integer test below passes -1 there
        // and gets the number instead.
        settings.ReadINIValue(QStringLiteral("Quorvant"), QStringLiteral("Directory"), 0, {},
                              QStringLiteral("QUORVANT.INI"), 0, number, text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(SettingsFileTest, ReadsIntegersAsTheProfileFunctionsDo) {
    writeIni(
        "[Quorvant]\r\n"
        "a=12\r\nb= -7 \r\nc=42abc\r\nd=abc\r\ne=\r\nf=\"15\"\r\ng=99999999999\r\nh=-\r\ni=-99999999999\r\n");
    // Reading stops at the first character that is not part of the number, so "42abc" gives 42,
    // and "abc" or "-" gives 0. The default 5 is returned for a missing key and for an empty
    // value. Numbers out of range stop at the limits of int.
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"a", 12}, {"b", -7},      {"c", 42}, {"d", 0},       {"e", 5},
        {"f", 15}, {"g", INT_MAX}, {"h", 0},  {"i", INT_MIN}, {"missing", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings.ReadINIInt(QString::fromLatin1(c.key), 5), c.expected);
        int number = 0;
        QString text = QStringLiteral("untouched");
        settings.ReadINIValue(QStringLiteral("QUORVANT"), QString::fromLatin1(c.key), 5, QStringLiteral("x"),
                              QStringLiteral("quorvant.ini"), -1, number, text);
        EXPECT_EQ(number, c.expected);
        // In number mode the text output must not be written to.
        EXPECT_EQ(text, QStringLiteral("untouched"));
    }
}

TEST_F(SettingsFileTest, WrittenValuesReadBack) {
    // Stored as they are, " padded " would lose its blanks and "\"quoted\"" its quotes when read,
    // so the writer has to protect such values. In "a = b ; c" neither the second equals sign nor
    // the semicolon may end the value.
    for (const QString& value :
         {QStringLiteral(" padded "), QStringLiteral("\"quoted\""), QStringLiteral("'x'"),
          QStringLiteral("\""), QString(), QStringLiteral("a = b ; c"), QString::fromUtf8("Caf\xC3\xA9")}) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_NE(settings.WriteINIString(QStringLiteral("Dept 1"), value), 0);
        EXPECT_EQ(read("Dept 1"), value);
    }
}

TEST_F(SettingsFileTest, RefusesWhatWouldBecomeOtherLines) {
    const QByteArray original = "[Quorvant]\r\nDirectory=C:\\QUORVANT\r\n";
    writeIni(original);
    // A line break in the value of the first row would plant a second Directory line. An equals
    // sign in a key would move the split between key and value, a leading "[" or ";" would turn
    // the line into a header or a comment, and a blank key is nothing once trimmed.
    const struct {
        QString key;
        QString value;
    } cases[] = {
        {QStringLiteral(" 0"), QStringLiteral("/tmp/a\nDirectory=/elsewhere")},
        {QStringLiteral(" 0"), QStringLiteral("a\rb")},
        {QStringLiteral("Directory=x"), QStringLiteral("y")},
        {QStringLiteral("[Other]"), QStringLiteral("y")},
        {QStringLiteral(";x"), QStringLiteral("y")},
        {QStringLiteral("  "), QStringLiteral("y")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(settings.WriteINIString(c.key, c.value), 0);
        EXPECT_EQ(iniBytes(), original);
    }
    SettingsFile bad(platform);
    // The bracket inside the name would close the header early, and the section could not be found
    // again.
    bad.SelectINIFile(QStringLiteral("a]b"), QStringLiteral("QUORVANT.INI"));
    EXPECT_EQ(bad.WriteINIString(QStringLiteral("k"), QStringLiteral("v")), 0);
    EXPECT_EQ(iniBytes(), original);
}

TEST_F(SettingsFileTest, FindsTheFileWithoutRegardToCase) {
    writeIni("[quorvant]\r\nDirectory=D:\\DATA\r\n", QStringLiteral("quorvant.ini"));
    EXPECT_EQ(settings.filePath(QStringLiteral("QUORVANT.INI")), windir + QStringLiteral("/quorvant.ini"));
    EXPECT_EQ(read("Directory"), QStringLiteral("D:\\DATA"));
    EXPECT_NE(settings.WriteINIString(QStringLiteral("Directory"), QStringLiteral("E:\\")), 0);
    EXPECT_EQ(iniBytes(QStringLiteral("quorvant.ini")), QByteArray("[quorvant]\r\nDirectory=E:\\\r\n"));
    // The write went to the file found under its other spelling, with no second one beside it.
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

TEST_F(SettingsFileTest, ReadsOldWindowsTextAndWritesUtf8) {
    // The bytes E9 and 80 are not valid UTF-8 where they stand, so the file is taken as
    // Windows-1252, in which they are "é" and the euro sign.
    writeIni("[Quorvant]\r\nDept 1=Caf\xE9\r\nDept 2=\x80uro\r\n");
    EXPECT_EQ(read("Dept 1"), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(read("Dept 2"), QString::fromUtf8("\xE2\x82\xAC"
                                                "uro"));

    // The literal is split because the "b" of "ber" is a hex digit and would otherwise be read as
    // part of the escape.
    EXPECT_NE(settings.WriteINIString(QStringLiteral("Dept 3"), QString::fromUtf8("\xC3\x9C"
                                                                                  "ber")),
              0);
    // Adding one key converts the whole file to UTF-8, including the lines that were not touched.
    // A file with both encodings could not be read back.
    EXPECT_EQ(iniBytes(), QByteArray("[Quorvant]\r\nDept 1=Caf\xC3\xA9\r\nDept 2=\xE2\x82\xAC"
                                     "uro\r\n"
                                     "Dept 3=\xC3\x9C"
                                     "ber\r\n"));
    EXPECT_EQ(read("Dept 1"), QString::fromUtf8("Caf\xC3\xA9"));

    // A byte-order mark, as an editor may leave it, hides no section.
    writeIni("\xEF\xBB\xBF[Quorvant]\r\nDept 1=Caf\xC3\xA9\r\n");
    EXPECT_EQ(read("Dept 1"), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_NE(settings.WriteINIString(QStringLiteral("Dept 1"), QStringLiteral("Deli")), 0);
    EXPECT_EQ(iniBytes(), QByteArray("\xEF\xBB\xBF[Quorvant]\r\nDept 1=Deli\r\n"));

    // The mark survives the change to UTF-8 as a mark.
    writeIni("\xEF\xBB\xBF[Quorvant]\r\nDept 1=Caf\xE9\r\n");
    EXPECT_NE(settings.WriteINIString(QStringLiteral("Dept 2"), QStringLiteral("Deli")), 0);
    // The mark is followed here by text that is not UTF-8. If its three bytes were converted along
    // with that text, they would turn into three visible characters in front of the header.
    EXPECT_EQ(iniBytes(), QByteArray("\xEF\xBB\xBF[Quorvant]\r\nDept 1=Caf\xC3\xA9\r\nDept 2=Deli\r\n"));
}

// A write that cannot be completed reports 0 and leaves the old file whole.
class FailedWriteTest : public SettingsFileTest {
protected:
    const QByteArray original = "[Quorvant]\r\nDirectory=C:\\QUORVANT\r\n";

    // Tries the three ways to write: changing a key, adding one, and several changes at once.
    // Results are only stored, so the caller can undo its obstacle before anything is reported.
    void attemptWrites() {
        results[0] = settings.WriteINIString(QStringLiteral("Directory"), QString(400, u'x'));
        // The reason is read from the settings object, so it is fetched before the next write.
        reasons[0] = SettingsWriteError(settings).reason;
        results[1] = settings.WriteINIString(QStringLiteral("New key"), QString(400, u'x'));
        // Under the 100-byte limit used below, the first change alone would fit: 35 bytes of old
        // file plus 7 for "One=1" and its line ending. The second does not, so this checks that
        // the group is written whole or not at all.
        const SettingsChange several[] = {{QStringLiteral("One"), QStringLiteral("1")},
                                          {QStringLiteral("Two"), QString(400, u'x')}};
        const Status all = settings.writeAll(several);
        results[2] = all ? 1 : 0;
        reasons[1] = all ? QString() : all.error().reason;
    }

    void expectOldFileKept() {
        for (const int result : results)
            EXPECT_EQ(result, 0);
        EXPECT_EQ(iniBytes(), original);
        // The folder listing also shows that no half-written temporary file is left behind.
        EXPECT_EQ(QDir(windir).entryList(QDir::Files), QStringList{QStringLiteral("QUORVANT.INI")});
    }

    // The -1 keeps an attempt that did not run from passing as the expected 0.
    int results[3] = {-1, -1, -1};
    QString reasons[2];
};

TEST_F(FailedWriteTest, ReadOnlyFolder) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    writeIni(original);
    // Without write permission on the folder no file can be created or replaced in it, though the
    // INI file itself stays writable. The permission is given back before the checks, and the
    // temporary folder needs it to be removed.
    QFile::setPermissions(windir, QFile::ReadOwner | QFile::ExeOwner);
    attemptWrites();
    QFile::setPermissions(windir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectOldFileKept();
}

TEST_F(FailedWriteTest, DiskFullHalfwayThrough) {
    writeIni(original);
    // The file-size limit stands in for a full disk, for any user. It binds
    // every file of the process, so nothing is reported until it is lifted.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. Ignored, it lets the write fail with EFBIG, which
    // the code under test can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so an ordinary user may raise it again. The original file
    // has 35 bytes and fits; the 400-character values do not.
    small.rlim_cur = 100;
    const int limited = setrlimit(RLIMIT_FSIZE, &small);
    if (limited == 0)
        attemptWrites();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    // This check waits until the limit and the signal are restored, because a failed ASSERT leaves
    // the test at once.
    ASSERT_EQ(limited, 0);
    expectOldFileKept();
    // The message names the system's reason, as for the other files.
    for (const QString& reason : reasons)
        EXPECT_EQ(reason, qt_error_string(EFBIG));
}

TEST_F(SettingsFileTest, WriteINIValueReportsAFailedWrite) {
    // The Windows folder cannot be made: a file stands in its way.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The Windows folder would lie below a regular file, so creating it fails for any user, the
    // superuser included.
    const Platform blocked(EnvFor(dir.path(), blocker.fileName() + QStringLiteral("/win")));
    SettingsFile s(blocked);
    s.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));

    // This call reports the failure through its return value alone; the prompt checked below comes
    // from WriteINIValue.
    EXPECT_EQ(s.WriteINIString(QStringLiteral("Directory"), QStringLiteral("D:\\DATA")), 0);
    test::ScriptedPrompts prompts;
    // The answer is queued before the call, which asks its question while it runs.
    prompts.answer(Msg::IdOk);
    EXPECT_EQ(s.WriteINIValue(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"),
                              QStringLiteral("Directory"), QStringLiteral("D:\\DATA"), prompts),
              0);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Error updating INI file!"));
    EXPECT_EQ(prompts.asked[0].style, 16);
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("ERROR!"));
}

}  // namespace
}  // namespace qv
