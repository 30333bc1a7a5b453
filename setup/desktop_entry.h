#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Desktop Entry texts for the menu group and its item.
namespace DesktopEntry {
// One argument of an Exec line: quoted where it holds a reserved character,
// with ", `, $ and \ escaped inside the quotes, and % doubled.
QString ExecArgument(const QString& argument);
// A string value: \, newline, tab and carriage return escaped.
QString Escape(const QString& value);
// A file name made of the vendor prefix and a name reduced to [a-z0-9-].
QString FileName(const QString& name, const QString& suffix);

QString Application(const QString& name, const QStringList& command, const QString& workingFolder,
                    const QString& icon);
QString Directory(const QString& name, const QString& icon);
}  // namespace DesktopEntry

}  // namespace qv
