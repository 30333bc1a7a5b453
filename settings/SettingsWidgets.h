#pragma once

#include "program/TitleWidth.h"

#include <QDialog>
#include <QLineEdit>

namespace qv {

// What the settings and password dialogs share: the fixed dialog without
// control box, the password boxes and the F1 help page. Their grey is the
// desktop's dialog colour, as in every other dialog.

inline void MakeSettingsDialog(QDialog* dialog, const QString& name, const QString& caption) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    FitTitle(dialog);
}

inline Qt::WindowFlags SettingsDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

// A box that shows "*" for every typed character; copying out of it is
// refused by Qt's password mode.
inline QLineEdit* PasswordBox(QWidget* parent, const QString& name, const QString& accessibleName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    box->setAccessibleName(accessibleName);
    return box;
}

}  // namespace qv
