// Start-up with the largest week named on the command line: the main window
// is up as soon as without a week (the week is read beside it), and the
// grid fills once the week has been read.

#include "model/tables.h"
#include "shell/Application.h"
#include "shell/MDIMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <optional>

namespace qv {
namespace {

// The demo data folder grown to 32,767 employees, with its sample week of
// all of them (20.8 MB).
struct BigFolder {
    BigFolder() {
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("QUORVANT_WINDIR"), dir.filePath(QStringLiteral("windows")));
        QProcess make;
        make.start(QStringLiteral(QV_MAKE_DEMO_DATA),
                   {QStringLiteral("--employees"), QStringLiteral("32767"),
                    dir.filePath(QStringLiteral("windows")), dir.filePath(QStringLiteral("data"))});
        ok = dir.isValid() && make.waitForFinished(60000) && make.exitCode() == 0;
        week = dir.filePath(QStringLiteral("data/sample.sch"));
    }
    QTemporaryDir dir;
    QProcessEnvironment env;
    QString week;
    bool ok = false;
};

// From the start of the program object to its shown main window.
void BM_WindowUp(benchmark::State& state) {
    BigFolder folder;
    if (!folder.ok) {
        state.SkipWithError("the data folder was not made");
        return;
    }
    const bool withWeek = state.range(0) != 0;
    for (auto _ : state) {
        std::optional<Application> program(std::in_place, folder.env);
        if (withWeek)
            program->setStartupWeek(folder.week);
        if (program->start() || !program->mainWindow()->isVisible())
            state.SkipWithError("no main window");
        state.PauseTiming();
        // The week, when given, is dropped unread with the window.
        program.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowUp)->ArgName("week")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the start of the program object to the week shown in its grid.
void BM_WeekShown(benchmark::State& state) {
    BigFolder folder;
    if (!folder.ok) {
        state.SkipWithError("the data folder was not made");
        return;
    }
    for (auto _ : state) {
        Application program(folder.env);
        program.setStartupWeek(folder.week);
        if (program.start())
            state.SkipWithError("no main window");
        if (!QTest::qWaitFor([&program] { return program.context().t.WeekOpen; }, 10000))
            state.SkipWithError("the week was not opened");
    }
}
BENCHMARK(BM_WeekShown)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
