#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>

namespace qv {

// What Linux lacks of the system these files come from: the Windows folder,
// drive letters and file names matched without regard to case.
class Platform {
public:
    explicit Platform(QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

    // Where QUORVANT.INI lives: $QUORVANT_WINDIR, else
    // $XDG_CONFIG_HOME/quorvant (~/.config/quorvant).
    QString windowsFolder() const;

    // Maps a drive letter to a native folder ("C" -> the home folder unless
    // mapped elsewhere). Mappings from the environment (QUORVANT_DRIVE_C=...)
    // are read at construction; mapDrive adds or replaces one, and an empty
    // folder removes it. The settings file maps no drives: it is shared with
    // the setup program, and one place for the table keeps both programs
    // agreeing on where a stored path lives.
    void mapDrive(QChar letter, const QString& folder);
    QString driveFolder(QChar letter) const;  // empty when not mapped

    // A native path for a stored path: "C:\QUORVANT\x.sch" through the drive
    // table, native absolute paths as they are. Each component that does not
    // exist with its exact name is matched without regard to case against
    // what does exist. A drive that is not mapped gives an empty path.
    QString nativePath(const QString& stored) const;

    // The entry of folder whose name equals name, exactly or else without
    // regard to case; folder + "/" + name when there is none.
    static QString findNoCase(const QString& folder, const QString& name);

    const QProcessEnvironment& environment() const { return env_; }

private:
    QProcessEnvironment env_;
    QMap<QChar, QString> drives_;
};

}  // namespace qv
