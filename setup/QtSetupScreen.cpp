/*
 * Shows the installation's windows while the work runs on the same thread. The folder question is
 * modal and blocks until answered; progress and note are modeless, so the calls that update them
 * process events to get them painted. Both are built at first use, and the progress calls do
 * nothing while no progress dialog exists.
 */
#include "setup/QtSetupScreen.h"

#include "setup/PathDlg.h"
#include "setup/StatusDlg.h"
#include "setup/install_routines.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace qv {

QtSetupScreen::QtSetupScreen(const Platform& platform, Prompts& prompts, QWidget* mainWindow)
    : platform_(platform), prompts_(prompts), main_(mainWindow) {}

QtSetupScreen::~QtSetupScreen() {
    setBusy(false);
    // If the main window went first it deleted these children, the pointers are null and the
    // deletes do nothing.
    delete status_;
    delete note_;
}

void QtSetupScreen::setBusy(bool busy) {
    // At most one wait cursor is held, so the calls do not nest: a single false ends any number of
    // trues.
    if (!busy)
        busy_.reset();
    else if (!busy_)
        busy_.emplace();
}

void QtSetupScreen::Center(QDialog& dialog) {
    // The size has to be settled before the position is worked out from it.
    dialog.adjustSize();
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint at = CenterDialog(area.size(), dialog.frameGeometry().size());
    // CenterDialog sees sizes only, so the screen's own origin is added: an offset of (400, 300)
    // on a screen starting at (1920, 0) gives (2320, 300).
    dialog.move(area.topLeft() + at);
}

std::optional<QString> QtSetupScreen::askForPath(const QString& title, const QString& text,
                                                 const QString& prompt, const QString& defaultDrive,
                                                 const QString& initial) {
    // Makes wasBusy true below, so the pointer is busy again once the question is answered.
    setBusy(true);
    PathDlg dialog(platform_, prompts_, main_);
    dialog.setTexts(title, text, prompt, defaultDrive, initial);
    Center(dialog);
    // The pointer is normal while the user is asked.
    const bool wasBusy = busy_.has_value();
    setBusy(false);
    dialog.exec();
    setBusy(wasBusy);
    // Leaving the dialog in any way other than Continue gives no folder.
    if (dialog.buttonWord() != QStringLiteral("continue"))
        return std::nullopt;
    return dialog.chosenFolder();
}

void QtSetupScreen::showProgress(const QString& title, const QString& total) {
    if (!status_)
        status_ = new StatusDlg(main_);
    status_->setWindowTitle(title);
    status_->setTotal(total);
    Center(*status_);
    status_->show();
    QApplication::processEvents();
}

void QtSetupScreen::setProgressFiles(const QString& source, const QString& destination) {
    if (status_) {
        status_->setFiles(source, destination);
        QApplication::processEvents();
    }
}

void QtSetupScreen::setProgress(int percent, double share) {
    if (status_) {
        status_->setProgress(percent, share);
        QApplication::processEvents();
    }
}

void QtSetupScreen::hideProgress() {
    // Deleting also clears the QPointer, so the next showProgress starts with a new dialog and an
    // empty bar.
    delete status_;
}

void QtSetupScreen::showNote(const QString& title, const QString& text) {
    if (!note_)
        note_ = new messageDlg(main_);
    Center(*note_);
    note_->setWindowTitle(title);
    note_->setText(text);
    note_->show();
    // Paints the note at once, as the caller may go straight on to long work.
    note_->repaint();
    QApplication::processEvents();
}

void QtSetupScreen::hideNote() {
    if (note_)
        note_->hide();
}

void QtSetupScreen::beep() {
    QApplication::beep();
}

}  // namespace qv
