#include "program/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace qv {

namespace {

const QString kDrivePrefix = QStringLiteral("QUORVANT_DRIVE_");

bool IsDriveLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace

// QProcessEnvironment is implicitly shared and has no move; the copy is cheap.
Platform::Platform(QProcessEnvironment env) : env_(env) {  // NOLINT(performance-unnecessary-value-param)
    const QString home = env_.value(QStringLiteral("HOME"));
    if (!home.isEmpty())
        mapDrive(u'C', home);
    for (const QString& name : env_.keys()) {
        if (name.size() == kDrivePrefix.size() + 1 && name.startsWith(kDrivePrefix) &&
            IsDriveLetter(name.back()))
            mapDrive(name.back(), env_.value(name));
    }
}

QString Platform::windowsFolder() const {
    const QString windir = env_.value(QStringLiteral("QUORVANT_WINDIR"));
    if (!windir.isEmpty())
        return QDir::cleanPath(windir);
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    const QString config = env_.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!config.isEmpty() && QDir::isAbsolutePath(config))
        return QDir::cleanPath(config + QStringLiteral("/quorvant"));
    const QString home = env_.value(QStringLiteral("HOME"));
    if (home.isEmpty())
        return {};
    return QDir::cleanPath(home + QStringLiteral("/.config/quorvant"));
}

void Platform::mapDrive(QChar letter, const QString& folder) {
    const QChar key = letter.toUpper();
    if (folder.isEmpty())
        drives_.remove(key);
    else
        drives_.insert(key, QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

QString Platform::driveFolder(QChar letter) const {
    return drives_.value(letter.toUpper());
}

QString Platform::nativePath(const QString& stored) const {
    if (stored.isEmpty())
        return {};
    // What already is a native absolute path (a file dialog's answer) is used
    // as it is: a backslash is an ordinary character in a native name.
    if (stored.startsWith(u'/'))
        return stored;

    QString root;
    QString rest;
    if (stored.size() >= 2 && stored[1] == u':' && IsDriveLetter(stored[0])) {
        root = driveFolder(stored[0]);
        rest = stored.mid(2);
    } else if (stored.startsWith(QStringLiteral("\\\\"))) {
        return {};  // a network share has no drive to map to
    } else if (stored.startsWith(u'\\')) {
        root = driveFolder(u'C');  // the root of the current drive
        rest = stored;
    } else {
        root = QDir::currentPath();
        rest = stored;
    }
    if (root.isEmpty())
        return {};

    // Resolve "." and ".." by name, as the old system did: ".." never climbs
    // above the drive's root.
    QStringList parts;
    const QStringList raw = QString(rest).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : raw) {
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }

    QString path = root;
    bool exists = true;
    for (const QString& part : parts) {
        if (exists) {
            path = findNoCase(path, part);
            exists = QFileInfo::exists(path);
        } else {
            path = JoinPath(path, part);  // nothing below a missing folder to match
        }
    }
    return path;
}

QString Platform::findNoCase(const QString& folder, const QString& name) {
    QString exact = JoinPath(folder, name);
    const QFileInfo info(exact);
    if (info.exists() || info.isSymLink())
        return exact;
    // Sorted by name, so that of two names differing only in case the same
    // one is found every time.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return JoinPath(folder, entry);
    }
    return exact;
}

}  // namespace qv
