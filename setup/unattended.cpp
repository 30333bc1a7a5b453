/*
 * Stands in for message boxes and the folder dialog when nobody is there to answer: questions get
 * a fixed reply at once, and a missing or invalid folder ends in no answer, not a second try.
 */
#include "setup/unattended.h"

#include "setup/install_routines.h"

#include <cstdio>

namespace qv {

int ConsolePrompts::messageBox(const QString& text, int style, const QString& title) {
    QTextStream err(stderr);
    QString shown = text;
    // Pairs go first, or each "\r\n" would become two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    err << (title.isEmpty() ? QStringLiteral("Quorvant") : title) << ": " << shown << "\n";
    switch (Msg::Buttons(style)) {
        case Msg::OkCancel:
            return Msg::IdCancel;
        case Msg3::AbortRetryIgnore:
            return Msg3::IdAbort;
        case Msg::YesNo:
        case Msg::YesNoCancel:
            return Msg::IdNo;
        default:
            return Msg::IdOk;
    }
}

std::optional<QString> UnattendedScreen::askForPath(const QString&, const QString& text,
                                                    const QString& prompt, const QString&,
                                                    const QString& initial) {
    // Only the prompt text tells the two folder questions apart, so it must match the caller's
    // wording.
    const bool destination = prompt == QStringLiteral("Install To:");
    QString path = destination ? destination_ : initial;
    if (path.isEmpty()) {
        prompts_.messageBox(text, Msg::OkOnly, {});
        return std::nullopt;
    }
    // The path supplies its own default drive, "C:" for "C:\QUORVANT", and may come back
    // rewritten.
    if (!IsValidPath(path, path.left(2), platform_, prompts_)) {
        prompts_.messageBox(QStringLiteral("Not a valid path."), Msg::Exclamation, {});
        return std::nullopt;
    }
    return path;
}

}  // namespace qv
