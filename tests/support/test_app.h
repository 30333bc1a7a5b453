#pragma once

#include "model/regional.h"
#include "model/tables.h"
#include "program/command_state.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/platform.h"
#include "program/recent_files.h"
#include "program/schedule_grid.h"
#include "program/settings_file.h"
#include "support/scripted.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

namespace qv::test {

// A whole program state for one test: the tables, the grid, scripted
// prompts, and a temporary folder that serves as the Windows folder, the
// home folder (drive C:) and the data folder "C:\QUORVANT".
struct TestApp {
    TestApp();
    explicit TestApp(std::vector<double> randoms);
    // A later run of the program over the folder of an earlier one.
    static std::unique_ptr<TestApp> Restart(const TestApp& earlier);

    QString path(const QString& name) const { return QDir(root).filePath(name); }
    QString dataPath(const QString& name) const { return path(QStringLiteral("QUORVANT/") + name); }
    // The settings file's bytes (none when it is missing), and replacing them.
    QByteArray iniBytes() const;
    bool saveIni(const QByteArray& bytes) const;

    QTemporaryDir dir;
    QString root;  // dir's path, or the earlier run's folder
    QProcessEnvironment env;
    Platform platform;
    Regional regional;
    Tables t;
    ScheduleGrid grid;
    CommandState commands;
    ScriptedPrompts prompts;
    RecordingStatus status;
    MemoryClipboard clipboard;
    FixedRandom random;
    SettingsFile settings;
    RecentFiles recent;
    TotalsCache totals;
    // Waits only briefly for another program's lock.
    DataLock lock{DataLockTiming{.wait = std::chrono::milliseconds(100)}};
    Context ctx;

private:
    TestApp(std::vector<double> randoms, QString folder);
};

}  // namespace qv::test
