// The distribution folder and the Debian package the build made, used the
// way a user uses them, inside temporary home folders. The package is read
// and unpacked with dpkg-deb; it is never installed into this system.

#include "setup_fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace qv::test {
namespace {

// QV_BUILD_DIR has to expand to a string literal. The tests expect the distribution and package
// folders and the quorset program directly below it.
const QString kBuild = QStringLiteral(QV_BUILD_DIR);

// The outcome of one program run. A code of -1 means that it did not end by itself, so a test that
// expects 0 fails without a separate check.
struct Ran {
    int code = -1;
    QString output;
};

// Runs a program to its end, blocking the test for at most the given number of seconds. The
// environment replaces that of the test process instead of adding to it, so whatever the program
// needs, PATH included, must be in env.
Ran RunProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
               int seconds = 120) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Ran ran;
    // The wait also fails when the program could not be started, and that case comes back as -1 as
    // well.
    if (!p.waitForFinished(seconds * 1000)) {
        p.kill();
        // The second wait lets the killed process go before its last output is read and the
        // QProcess is destroyed.
        p.waitForFinished();
        ran.output = QString::fromUtf8(p.readAll()) + QStringLiteral("\n(did not end in time)");
        return ran;
    }
    // An exit code means something only after a normal exit; a crash is turned into -1 so that it
    // cannot pass for success.
    ran.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    ran.output = QString::fromUtf8(p.readAll());
    return ran;
}

// A user of their own: a home folder and nothing else of this machine's.
QProcessEnvironment UserEnvironment(const QString& home) {
    // Starting from an empty environment leaves the XDG variables of this machine out, so programs
    // fall back to .config and .local/share below home, where the tests look.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The menu entry is looked for below home, so user mode is asked for whoever runs the tests.
    env.insert(QStringLiteral("QUORVANT_MENU_MODE"), QStringLiteral("user"));
    // In a build with AddressSanitizer, leaks found at exit would otherwise change the exit code
    // that the tests compare with 0.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// Starts the scheduler offscreen until its main window is up; the
// missing-configuration message would hold it instead.
void ExpectStarts(const QString& program, QProcessEnvironment env, const QString& shot) {
    // env is a copy, so these additions do not reach the caller. The offscreen platform lets the
    // program run where there is no display, and the font folder is named because that platform
    // may find no fonts by itself.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QPA_FONTDIR"), QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    env.insert(QStringLiteral("QUORVANT_SCREENSHOT"), shot);
    // The program is expected to save the picture and end by itself. If a message box holds it,
    // the 60 seconds run out and the code is -1.
    const Ran ran = RunProgram(program, {}, env, 60);
    EXPECT_EQ(ran.code, 0) << ran.output.toStdString();
    EXPECT_TRUE(QFileInfo(shot).isFile()) << ran.output.toStdString();
}

TEST(Distribution, InstallsAndStarts) {
    const QString dist = kBuild + QStringLiteral("/distribution");
    // Checked first, so that an incomplete build shows up as a missing file and not as a failing
    // setup. Apart from the two programs, the names end in an underscore, the form in which setup
    // looks for its source files.
    for (const char* name : {"setup", "quorset", "quorvant.ex_", "quorvant-solver.s_", "quorvant.hl_",
                             "quorvant.cf_", "quorvant.da_", "quorvant.in_"})
        ASSERT_TRUE(QFileInfo(dist + u'/' + QLatin1String(name)).isFile()) << name;

    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    // Only the home folder is made here; the destination below it is left for setup to create.
    QDir().mkpath(home);
    // The blank and the dollar sign carry on through the settings file, the menu entry and the
    // start of the program, each with its own rules for such characters.
    const QString destination = home + QStringLiteral("/My Apps/Quor$vant");
    const QProcessEnvironment env = UserEnvironment(home);
    const Ran setup =
        RunProgram(dist + QStringLiteral("/setup"),
                   {QStringLiteral("--unattended"), QStringLiteral("--destination"), destination}, env);
    ASSERT_EQ(setup.code, 0) << setup.output.toStdString();
    EXPECT_TRUE(setup.output.contains(QStringLiteral("Quorvant Installation is Complete!")));

    const QString settings =
        QString::fromUtf8(SetupMachine::Read(home + QStringLiteral("/.config/quorvant/quorvant.ini")));
    // The folder is stored unquoted with a slash at its end, and the line ends in CR LF.
    EXPECT_TRUE(settings.contains(QStringLiteral("Directory=") + destination + QStringLiteral("/\r\n")))
        << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("Dept 1=Main")));
    const QString entry = home + QStringLiteral("/.local/share/applications/quorvant-quorvant.desktop");
    ASSERT_TRUE(QFileInfo(entry).isFile());
    const Ran valid = RunProgram(QStringLiteral("desktop-file-validate"), {entry}, env);
    EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
    EXPECT_TRUE(
        QFileInfo(home + QStringLiteral("/.local/share/icons/hicolor/48x48/apps/quorvant.png")).isFile());

    // The same env is used as for setup, because HOME is what leads the program to the settings
    // file just written.
    ExpectStarts(destination + QStringLiteral("/quorvant"), env, dir.filePath(QStringLiteral("shot.png")));
}

// Every argument is explained, not only listed.
TEST(Distribution, HelpExplainsTheArguments) {
    const Ran help = RunProgram(kBuild + QStringLiteral("/quorset"), {QStringLiteral("--help")},
                                UserEnvironment(QDir::tempPath()));
    EXPECT_EQ(help.code, 0);
    for (const char* argument : {"SOURCE", "--unattended", "--destination FOLDER", "--user-data"}) {
        // The argument has to stand two blanks in on a line of its own, followed on that line by
        // blanks and some text. "  --user-data" with nothing after it does not match, since a line
        // break is neither a blank nor \S. The argument is escaped so that its characters are
        // taken literally.
        const QRegularExpression explained(
            QStringLiteral("\\n  %1 +\\S").arg(QRegularExpression::escape(QLatin1String(argument))));
        EXPECT_TRUE(explained.match(help.output).hasMatch()) << argument << "\n" << help.output.toStdString();
    }
}

// Gives the path of the package only when there is exactly one. With none, or with several left by
// different builds, it returns an empty string, which the callers assert against, so a stale
// package is never picked by chance.
QString DebFile() {
    const QStringList debs =
        QDir(kBuild + QStringLiteral("/package")).entryList({QStringLiteral("quorvant_*.deb")}, QDir::Files);
    return debs.size() == 1 ? kBuild + QStringLiteral("/package/") + debs[0] : QString();
}

TEST(DebianPackage, ContentsAndControl) {
    const QString deb = DebFile();
    ASSERT_FALSE(deb.isEmpty());
    // The packaging tools belong to this machine and run in its full environment, unlike the
    // programs under test, which get a bare one.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const Ran fields = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb}, env);
    ASSERT_EQ(fields.code, 0) << fields.output.toStdString();
    EXPECT_TRUE(fields.output.contains(QStringLiteral("Package: quorvant\n")));
    // Names are matched as parts of the text, so a longer package name such as libqt6widgets6t64
    // satisfies the check too.
    for (const char* dependency :
         {"libqt6widgets6", "libqt6printsupport6", "libsodium23", "libmspack0", "libuemf0"})
        EXPECT_TRUE(fields.output.contains(QLatin1String(dependency))) << dependency;

    const Ran contents = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb}, env);
    ASSERT_EQ(contents.code, 0);
    // The line break after each name makes it the end of its listing line. Without it,
    // ./usr/lib/quorvant/quorvant would also be found in the line of quorvant-solver.so, and a
    // symbolic link, listed with its target behind it, would count as the file.
    for (const char* file :
         {"./usr/bin/quorvant", "./usr/lib/quorvant/quorvant", "./usr/lib/quorvant/quorset",
          "./usr/lib/quorvant/quorvant-solver.so", "./usr/share/applications/quorvant.desktop",
          "./usr/share/icons/hicolor/scalable/apps/quorvant.svg", "./usr/share/quorvant/quorvant.hlp",
          "./usr/share/quorvant/quorvant.cfg", "./usr/share/quorvant/quorvant.dat",
          "./usr/share/quorvant/quorvant.ini", "./usr/share/doc/quorvant/copyright"})
        EXPECT_TRUE(contents.output.contains(QLatin1String(file) + u'\n')) << file;
    // Everything belongs to root, nothing else lies outside /usr.
    for (const QString& line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
        // The blanks around the owner and before the path tie each match to a whole column of the
        // listing.
        EXPECT_TRUE(line.contains(QStringLiteral(" root/root "))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" ./usr/"))) << line.toStdString();
    }

    // Only lines that lintian marks as errors count; its warnings are let through. It gets twice
    // the usual time.
    const Ran lint = RunProgram(QStringLiteral("lintian"), {deb}, env, 240);
    for (const QString& line : lint.output.split(u'\n'))
        EXPECT_FALSE(line.startsWith(QStringLiteral("E: "))) << line.toStdString();
}

// The package's launcher gives a new user a data folder, then starts the
// program on it.
TEST(DebianPackage, NewUserStartsOnTheirOwnData) {
    const QString deb = DebFile();
    ASSERT_FALSE(deb.isEmpty());
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    ASSERT_EQ(RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, tree},
                         QProcessEnvironment::systemEnvironment())
                  .code,
              0);
    // The launcher is read, not run: its paths are absolute and would lead to /usr of this machine
    // instead of the unpacked tree. The test then takes the launcher's two steps itself, first
    // quorset with --user-data, then the program.
    const QString launcher =
        QString::fromUtf8(SetupMachine::Read(tree + QStringLiteral("/usr/bin/quorvant")));
    EXPECT_TRUE(launcher.contains(QStringLiteral("/usr/lib/quorvant/quorset --user-data\n")));
    EXPECT_TRUE(launcher.contains(QStringLiteral("exec /usr/lib/quorvant/quorvant \"$@\"")));
    const QProcessEnvironment env0 = QProcessEnvironment::systemEnvironment();
    const Ran valid = RunProgram(QStringLiteral("desktop-file-validate"),
                                 {tree + QStringLiteral("/usr/share/applications/quorvant.desktop")}, env0);
    EXPECT_EQ(valid.code, 0) << valid.output.toStdString();

    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    const QProcessEnvironment env = UserEnvironment(home);
    // The unpacked tree stands where the package puts /usr.
    const Ran step =
        RunProgram(tree + QStringLiteral("/usr/lib/quorvant/quorset"), {QStringLiteral("--user-data")}, env);
    ASSERT_EQ(step.code, 0) << step.output.toStdString();
    const QString data = home + QStringLiteral("/.local/share/quorvant");
    // The data files must be in the user's folder before the program starts, since the package's
    // own copies lie below /usr, where a user cannot write.
    for (const char* name : {"quorvant.cfg", "quorvant.dat", "quorvant.hlp"})
        EXPECT_TRUE(QFileInfo(data + u'/' + QLatin1String(name)).isFile()) << name;
    const QString settings =
        QString::fromUtf8(SetupMachine::Read(home + QStringLiteral("/.config/quorvant/quorvant.ini")));
    EXPECT_TRUE(settings.contains(QStringLiteral("Directory=") + data + QStringLiteral("/\r\n")));

    // The program finds its data only through HOME and the Directory line checked above, so it
    // gets the environment of the data step.
    ExpectStarts(tree + QStringLiteral("/usr/lib/quorvant/quorvant"), env,
                 dir.filePath(QStringLiteral("shot.png")));
}

}  // namespace
}  // namespace qv::test
