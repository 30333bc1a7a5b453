#include "schedule/staffing_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace qv::staffing {

namespace {

constexpr char kModuleFile[] = "quorvant-solver.so";

QStringList Candidates(const std::string& path) {
    if (!path.empty())
        return {QString::fromStdString(path)};
    QStringList found;
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    found << QDir(program.canonicalPath()).filePath(QLatin1String(kModuleFile));
#ifdef QV_SOLVER_MODULE
    found << QStringLiteral(QV_SOLVER_MODULE);
#endif
    return found;
}

}  // namespace

SolverModule LoadSolverModule(const std::string& path) {
    SolverModule module;
    // The reason given is the first file's: the one beside the program,
    // where an installed copy keeps it.
    QString reason;
    for (const QString& file : Candidates(path)) {
        QLibrary library(file);
        // Loaded once per process: a later load only counts up, and the
        // module stays until the program ends.
        if (library.load()) {
            module.newMaster = reinterpret_cast<NewMaster>(library.resolve(kNewMasterSymbol));
            if (module.newMaster)
                return module;
        }
        if (reason.isEmpty())
            reason = library.errorString();
    }
    module.problem = reason.toStdString();
    return module;
}

}  // namespace qv::staffing
