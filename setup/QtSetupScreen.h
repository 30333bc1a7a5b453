/*
 * Declares the Qt side of the SetupScreen interface: one object that holds the busy pointer, the
 * progress dialog and the note for the length of an installation. The platform, the prompts and
 * the main window are borrowed and have to outlive their use here.
 */
#pragma once

#include "program/WaitCursor.h"
#include "setup/setup_seams.h"

#include <QPointer>

class QDialog;
class QWidget;

namespace qv {

class Platform;
class Prompts;
class StatusDlg;
class messageDlg;

// The installation's windows as Qt shows them.
class QtSetupScreen final : public SetupScreen {
public:
    QtSetupScreen(const Platform& platform, Prompts& prompts, QWidget* mainWindow);
    ~QtSetupScreen() override;
    // Not copyable: two copies would share the same windows, and each would delete them.
    QtSetupScreen(const QtSetupScreen&) = delete;
    QtSetupScreen& operator=(const QtSetupScreen&) = delete;

    void setBusy(bool busy) override;
    std::optional<QString> askForPath(const QString& title, const QString& text, const QString& prompt,
                                      const QString& defaultDrive, const QString& initial) override;
    void showProgress(const QString& title, const QString& total) override;
    void setProgressFiles(const QString& source, const QString& destination) override;
    void setProgress(int percent, double share) override;
    void hideProgress() override;
    void showNote(const QString& title, const QString& text) override;
    void hideNote() override;
    void beep() override;

    // Places a dialog as CenterDialog says.
    static void Center(QDialog& dialog);

private:
    const Platform& platform_;
    Prompts& prompts_;
    // Parent of the dialogs; not deleted here.
    QWidget* main_;
    // Guarded pointers, because the main window as parent may delete the dialogs before this
    // object does.
    QPointer<StatusDlg> status_;
    QPointer<messageDlg> note_;
    // Holding a value is the busy state itself; there is no separate flag.
    std::optional<WaitCursor> busy_;
};

}  // namespace qv
