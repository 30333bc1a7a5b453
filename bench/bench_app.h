#pragma once

#include "program/headless.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

namespace qv::bench {

struct TempFolder {
    QTemporaryDir dir;
};

// A whole program state over a temporary folder that is both the home
// folder and the Windows folder, so a benchmark never touches the user's
// settings or data. Benchmarks derive from it and add their own week.
struct BenchApp : TempFolder, Headless {
    explicit BenchApp(RandomSource* random = nullptr) : Headless(MakeEnv(dir), nullptr, random) {
        if (!dir.isValid())
            std::abort();
        t.DatFile = dir.filePath(QStringLiteral("quorvant.dat"));
        t.CfgFile = dir.filePath(QStringLiteral("quorvant.cfg"));
    }

    static QProcessEnvironment MakeEnv(const QTemporaryDir& folder) {
        QProcessEnvironment e;
        e.insert(QStringLiteral("HOME"), folder.path());
        e.insert(QStringLiteral("QUORVANT_WINDIR"), folder.path());
        return e;
    }
};

}  // namespace qv::bench
