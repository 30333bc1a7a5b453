#include "shell/data_folder.h"

#include "program/data_lock.h"

#include "model/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

constexpr mode_t kExecutable = S_IXUSR | S_IXGRP | S_IXOTH;

bool IsDataFile(const QString& name) {
    const QString n = name.toLower();
    // The lock file names only the program holding it, and every program
    // sharing the folder must read it to say who that is.
    if (n.startsWith(kDataLockName))
        return false;
    return n.startsWith(QLatin1String("quorvant.")) || n.endsWith(QLatin1String(".sch")) ||
           n.contains(QLatin1String(".sch.")) || n == QLatin1String("$$$$.$$$");
}

// Takes the bits of closed off path; false when it had none of them or
// cannot be changed.
bool Tighten(const QString& path, bool folder, mode_t closed) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Only the user's own: a folder someone else made for several users is
    // theirs to set.
    if (::lstat(name.constData(), &st) != 0 || (st.st_mode & closed) == 0 || st.st_uid != ::geteuid())
        return false;
    // The program in a folder that setup filled stays one others may run.
    if (folder ? !S_ISDIR(st.st_mode) : (!S_ISREG(st.st_mode) || (st.st_mode & kExecutable) != 0))
        return false;
    return ::chmod(name.constData(), st.st_mode & ~closed & 07777) == 0;
}

}  // namespace

QString TightenDataFolder(const QString& nativeFolder) {
    const QString folder = QFileInfo(nativeFolder).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    const bool home = folder == QFileInfo(QDir::homePath()).canonicalFilePath();
    // A folder shared with its group on purpose is closed to others only.
    const mode_t closed = SharedWithGroup(folder) ? S_IRWXO : S_IRWXG | S_IRWXO;
    const bool tightenedFolder = !home && Tighten(folder, true, closed);
    int files = 0;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (IsDataFile(entry) && Tighten(QDir(folder).filePath(entry), false, closed))
            ++files;
    }
    const QString shown = QDir::toNativeSeparators(folder);
    QString what;
    if (tightenedFolder && files > 0)
        what = QStringLiteral("the data folder %1 and %2 of its files").arg(shown, QString::number(files));
    else if (tightenedFolder)
        what = QStringLiteral("the data folder %1").arg(shown);
    else if (files > 0)
        what = QStringLiteral("%1 of the files in the data folder %2").arg(QString::number(files), shown);
    if (!what.isEmpty())
        return QStringLiteral("Other users could read %1; now only you can.").arg(what);
    return {};
}

}  // namespace qv
