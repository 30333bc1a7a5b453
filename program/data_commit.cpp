/*
 * Ties file commits and their recovery to one folder, that of the configuration file, so that
 * start-up looks for unfinished writes where the commits were made. The repair and the check for
 * it pass the same list of files.
 */
#include "program/data_commit.h"

#include "model/employee_file.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/settings_file.h"

#include <QFileInfo>

namespace qv {

namespace {

QString DataFolder(const Tables& t) {
    return QFileInfo(t.CfgFile).absolutePath();
}

}  // namespace

FileCommit DataCommit(const Tables& t, WriteSteps* steps) {
    return FileCommit(DataFolder(t), steps);
}

FileCommit DataCommit(const Context& ctx) {
    return DataCommit(ctx.t, ctx.writeSteps);
}

namespace {

// Only the employee file is listed with a temporary name; the other two leave that field empty.
std::vector<KeptFile> DataFiles(const Context& ctx) {
    const Tables& t = ctx.t;
    return {{t.CfgFile, {}},
            {t.DatFile, EmployeeFile::TempName()},
            {ctx.settings.filePath(ctx.settings.file()), {}}};
}

}  // namespace

WriteRecovery RecoverDataWrites(const Context& ctx) {
    return RecoverWrites(DataFolder(ctx.t), DataFiles(ctx));
}

bool DataWritesLeftToRecover(const Context& ctx) {
    return WritesLeftToRecover(DataFolder(ctx.t), DataFiles(ctx));
}

}  // namespace qv
