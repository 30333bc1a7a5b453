/*
 * Builds the texts of Desktop Entry files and the names to store them under. Application quotes
 * each command argument with ExecArgument, joins them with spaces and then escapes the whole line
 * with Escape; the order matters, since a reader undoes the two layers the other way round.
 * Directory needs only the string escaping.
 */
#include "setup/desktop_entry.h"

namespace qv::DesktopEntry {

QString ExecArgument(const QString& argument) {
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument would vanish from the joined line, so it is written as a pair of quotes.
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        quote = quote || kReserved.contains(c);
    QString out;
    if (quote) {
        out += u'"';
        // The argument a\b becomes "a\\b" here, and Escape then doubles both backslashes again, so
        // the file holds four.
        for (QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    } else {
        out = argument;
    }
    // Done for quoted and plain arguments alike, since a single % would start a field code in an
    // Exec line.
    return out.replace(u'%', QStringLiteral("%%"));
}

QString Escape(const QString& value) {
    QString out;
    for (QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Each run of other characters becomes one dash, with none at either end: "Staff  Plan 2.0!" gives
// "staff-plan-2-0" between prefix and suffix.
QString FileName(const QString& name, const QString& suffix) {
    QString base;
    for (QChar c : name.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            base += c;
        else if (!base.isEmpty() && !base.endsWith(u'-'))
            base += u'-';
    }
    while (base.endsWith(u'-'))
        base.chop(1);
    // Reached when the name has no ASCII letter or digit at all.
    if (base.isEmpty())
        base = QStringLiteral("program");
    // xdg-desktop-menu wants a vendor prefix: letters and a dash.
    return QStringLiteral("quorvant-") + base + suffix;
}

QString Application(const QString& name, const QStringList& command, const QString& workingFolder,
                    const QString& icon) {
    QStringList exec;
    for (const QString& argument : command)
        exec << ExecArgument(argument);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\n");
    text += QStringLiteral("Name=") + Escape(name) + u'\n';
    text += QStringLiteral("Comment=Weekly staff schedules\n");
    // The Exec value is a string value too: its backslashes are escaped once more.
    text += QStringLiteral("Exec=") + Escape(exec.join(u' ')) + u'\n';
    if (!workingFolder.isEmpty())
        text += QStringLiteral("Path=") + Escape(workingFolder) + u'\n';
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + Escape(icon) + u'\n';
    text += QStringLiteral("Terminal=false\nCategories=Office;ProjectManagement;\n");
    return text;
}

QString Directory(const QString& name, const QString& icon) {
    QString text = QStringLiteral("[Desktop Entry]\nType=Directory\nVersion=1.4\n");
    text += QStringLiteral("Name=") + Escape(name) + u'\n';
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + Escape(icon) + u'\n';
    return text;
}

}  // namespace qv::DesktopEntry
