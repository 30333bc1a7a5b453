#include "shell/startup.h"

#include "model/config_file.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/data_commit.h"
#include "program/data_lock.h"
#include "program/platform.h"
#include "program/prompts.h"
#include "program/settings_file.h"

#include <QFileInfo>

namespace qv {

namespace {

// DataDir keeps the text as the settings file gives it ("C:\QUORVANT\"), so
// that it reads as the user wrote it; the file paths formed from it are
// native, each name found without regard to case.
QString DataFile(const QString& nativeFolder, const QString& name) {
    return nativeFolder.isEmpty() ? QString() : Platform::findNoCase(nativeFolder, name);
}

}  // namespace

bool StartProgram(Context& ctx, const QString& dataDir) {
    Tables& t = ctx.t;
    ctx.settings.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
    t.DataDir = !dataDir.isEmpty()
                    ? dataDir
                    : ctx.settings.ReadINIString(QStringLiteral("Directory"), QStringLiteral("C:\\QUORVANT"));
    // A native folder ends in its own separator: a backslash is an ordinary
    // character in a native name.
    const QChar separator = t.DataDir.startsWith(u'/') ? u'/' : u'\\';
    if (!t.DataDir.endsWith(separator))
        t.DataDir += separator;

    const QString folder = ctx.platform.nativePath(t.DataDir);
    t.CfgFile = DataFile(folder, QStringLiteral("quorvant.cfg"));
    if (t.CfgFile.isEmpty() || !QFileInfo(t.CfgFile).isFile()) {
        ctx.prompts.messageBox(
            QStringLiteral("Configuration file (QUORVANT.CFG)") + u'\r' + QStringLiteral("does not exist."),
            Msg::Stop);
        return false;
    }
    t.DatFile = DataFile(folder, QStringLiteral("quorvant.dat"));
    t.SchedFile = DataFile(folder, QStringLiteral("untitled.sch"));
    t.HelpFile = DataFile(folder, QStringLiteral("quorvant.hlp"));
    RepairInterruptedWrites(ctx);
    return true;
}

void RepairInterruptedWrites(Context& ctx) {
    // Taking the lock writes a file through to the disk, which start-up
    // need not wait for when nothing was left.
    if (!DataWritesLeftToRecover(ctx))
        return;
    // While another program holds the folder, the temporary files beside the
    // data files are its write in progress, not what a stopped one left.
    const DataLockHold hold(ctx.lock, ctx.t);
    if (!hold)
        return;
    const WriteRecovery repaired = RecoverDataWrites(ctx);
    if (repaired.any())
        ctx.prompts.messageBox(repaired.message(),
                               Msg::OkOnly | (repaired.problem ? Msg::Exclamation : Msg::Information));
}

bool PasswordProtected(const Context& ctx) {
    const auto flag = ConfigFile(ctx.t.CfgFile).read(CfgRec::Protection);
    // Only 0 opens the program without the prompt; a record that cannot be
    // read asks for the password rather than skipping it.
    return !flag.ok() || flag->toInt16() != 0;
}

}  // namespace qv
