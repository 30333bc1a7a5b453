/*
 * Keeps a password dialog's OK button disabled until a deadline and counts the remaining seconds
 * down on a label. start() turns the wait reported by PasswordTries into a fixed moment on that
 * object's clock, and each timer tick runs show(), which compares the clock with it until nothing
 * is left.
 */
#include "settings/PasswordWait.h"

#include "program/clock.h"
#include "settings/password_tries.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

namespace qv {

namespace {

// Often enough that the count of seconds never lags behind the clock.
constexpr int kTickMs = 200;

}  // namespace

PasswordWait::PasswordWait(QDialog* dialog, QPushButton* ok, QLabel* line, PasswordTries& tries)
    : QObject(dialog), dialog_(dialog), ok_(ok), line_(line), tries_(tries), tick_(new QTimer(this)) {
    line_->setTextFormat(Qt::PlainText);
    line_->hide();
    tick_->setInterval(kTickMs);
    connect(tick_, &QTimer::timeout, this, &PasswordWait::show);
}

void PasswordWait::start() {
    const qint64 left = tries_.waitLeft();
    until_ = tries_.clock().now() + left;
    if (left > 0)
        tick_->start();
    show();
}

void PasswordWait::show() {
    const qint64 left = until_ - tries_.clock().now();
    const bool waiting = left > 0;
    ok_->setEnabled(!waiting);
    if (waiting) {
        // Rounded up, so 1 ms left reads 1 second and 1001 ms reads 2; the line never says 0 while
        // OK is still held.
        const qint64 seconds = (left + 999) / 1000;
        line_->setText(seconds == 1
                           ? QStringLiteral("Wrong password: try again in 1 second.")
                           : QStringLiteral("Wrong password: try again in %1 seconds.").arg(seconds));
    } else {
        tick_->stop();
        line_->clear();
    }
    // True just when the label's visibility must change, so the dialog resizes at the start and
    // end of a wait, not on every tick. The layout is activated first so that sizeHint() already
    // counts the label.
    if (line_->isHidden() == waiting) {
        line_->setVisible(waiting);
        dialog_->layout()->activate();
        dialog_->setFixedSize(dialog_->sizeHint());
    }
}

}  // namespace qv
