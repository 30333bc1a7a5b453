/*
 * Sets up a program state over one folder, with an environment built from nothing so that none of
 * the caller's variables get in. The public constructors and Restart all end at the private
 * constructor: an empty folder name means the new temporary directory, a given one is reused.
 */
#include "support/test_app.h"

#include "model/save_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qv::test {

namespace {

QProcessEnvironment MakeEnv(const QString& folder) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), folder);
    env.insert(QStringLiteral("QUORVANT_WINDIR"), folder);
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    // As setup makes it: the owner's alone.
    EXPECT_TRUE(MakeOwnerFolder(QDir(folder).filePath(QStringLiteral("QUORVANT"))).ok());
    return env;
}

}  // namespace

TestApp::TestApp() : TestApp(std::vector<double>{}) {}

TestApp::TestApp(std::vector<double> randoms) : TestApp(std::move(randoms), QString()) {}

// The folder still belongs to the TestApp that created it and goes with that object's
// QTemporaryDir, so that one must outlive the restarted one.
std::unique_ptr<TestApp> TestApp::Restart(const TestApp& earlier) {
    return std::unique_ptr<TestApp>(new TestApp({}, earlier.root));
}

// Members are built in the order of their declaration: root needs dir, env needs root, and ctx
// comes last because it is made from the others.
TestApp::TestApp(std::vector<double> randoms, QString folder)
    : root(folder.isEmpty() ? dir.path() : std::move(folder)),
      env(MakeEnv(root)),
      platform(env),
      regional(Regional::FromEnvironment(env)),
      random(std::move(randoms)),
      settings(platform),
      ctx{t,        grid,     commands, prompts, status, clipboard, random,
          settings, platform, regional, recent,  totals, lock} {
    settings.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
    t.DataDir = dataPath(QString());
    t.CfgFile = dataPath(QStringLiteral("quorvant.cfg"));
    t.DatFile = dataPath(QStringLiteral("quorvant.dat"));
    t.HelpFile = dataPath(QStringLiteral("quorvant.hlp"));
    t.SchedFile = dataPath(QStringLiteral("untitled.sch"));
}

QByteArray TestApp::iniBytes() const {
    QFile f(path(QStringLiteral("QUORVANT.INI")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestApp::saveIni(const QByteArray& bytes) const {
    QFile f(path(QStringLiteral("QUORVANT.INI")));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace qv::test
