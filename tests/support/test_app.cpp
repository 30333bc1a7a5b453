#include "support/test_app.h"

#include <QDir>

namespace qv::test {

namespace {

QProcessEnvironment MakeEnv(const QTemporaryDir& dir) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("QUORVANT_WINDIR"), dir.path());
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    QDir(dir.path()).mkpath(QStringLiteral("QUORVANT"));
    return env;
}

}  // namespace

TestApp::TestApp() : TestApp(std::vector<double>{}) {}

TestApp::TestApp(std::vector<double> randoms)
    : env(MakeEnv(dir)),
      platform(env),
      regional(Regional::FromEnvironment(env)),
      random(std::move(randoms)),
      settings(platform),
      ctx{t, grid, commands, prompts, status, clipboard, random, settings, platform, regional, recent, totals} {
    settings.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
    t.DataDir = dataPath(QString());
    t.CfgFile = dataPath(QStringLiteral("quorvant.cfg"));
    t.DatFile = dataPath(QStringLiteral("quorvant.dat"));
    t.HelpFile = dataPath(QStringLiteral("quorvant.hlp"));
    t.SchedFile = dataPath(QStringLiteral("untitled.sch"));
}

}  // namespace qv::test
