#pragma once

#include "program/TitleWidth.h"

#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QPalette>

namespace qv {

// What the settings and password dialogs share: the fixed grey dialog
// without control box, the password boxes and the F1 help page.

inline void MakeSettingsDialog(QDialog* dialog, const QString& name, const QString& caption) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    FitTitle(dialog);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    dialog->setPalette(pal);
    dialog->setAutoFillBackground(true);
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
