// --version, --help and a wrong argument only print: the built program, run
// with a home, settings and Windows folder of its own, leaves each as empty
// as it found it.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Every file and folder below folder, by its path from there.
std::string Entries(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found.join(u' ').toStdString();
}

TEST(VersionAndHelp, CreateNoFileOrFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir r(root.path());
    for (const char* name : {"home", "config", "windows", "work"})
        ASSERT_TRUE(r.mkpath(QLatin1String(name)));
    QProcessEnvironment env;
    env.insert(u"HOME"_s, r.filePath(u"home"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, r.filePath(u"config"_s));
    env.insert(u"QUORVANT_WINDIR"_s, r.filePath(u"windows"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, r.filePath(u"home/runtime"_s));
    env.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
    const QString data = r.filePath(u"home/QUORVANT"_s);

    const struct {
        QStringList args;
        int exit;
    } cases[] = {
        {{u"--version"_s}, 0},
        {{u"--help"_s}, 0},
        {{u"-h"_s}, 0},
        {{u"--data"_s, data, u"--version"_s}, 0},
        {{u"new"_s, u"--help"_s}, 0},
        {{u"--bogus"_s}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(r.filePath(u"work"_s));
        p.start(QStringLiteral(QV_QUORVANT), c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), c.exit);
        EXPECT_FALSE(p.readAllStandardOutput().isEmpty() && p.readAllStandardError().isEmpty());
        EXPECT_EQ(Entries(root.path()), "config home windows work");
    }
}

}  // namespace
}  // namespace qv
