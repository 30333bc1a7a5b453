#include "settings/GetPass.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/clock.h"
#include "program/context.h"
#include "program/prompts.h"
#include "settings/SettingsWidgets.h"
#include "settings/password.h"
#include "settings/password_tries.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Often enough that the count of seconds never lags behind the clock.
constexpr int kTickMs = 200;

}  // namespace

GetPass::GetPass(Context& ctx, PasswordTries& tries, QWidget* parent)
    : QDialog(parent, SettingsDialogFlags()), ctx_(ctx), tries_(tries) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    MakeSettingsDialog(this, QStringLiteral("GetPass"), QStringLiteral("Password"));

    auto* label = new QLabel(QStringLiteral("Enter Password:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    text_ = PasswordBox(this, QStringLiteral("Text1"), QStringLiteral("Enter Password"));
    label->setBuddy(text_);
    wait_ = new QLabel(this);
    wait_->setObjectName(QStringLiteral("Label2"));
    wait_->setTextFormat(Qt::PlainText);
    wait_->hide();

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(text_, 1);
    layout->addLayout(row);
    layout->addWidget(wait_);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
    ok_ = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    tick_ = new QTimer(this);
    tick_->setInterval(kTickMs);
    connect(tick_, &QTimer::timeout, this, &GetPass::showWait);
    text_->setFocus();
    setFixedSize(sizeHint());
    // Wrong passwords of an earlier run may still hold the next try back.
    startWait();
}

GetPass::~GetPass() = default;

void GetPass::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (!ok_->isEnabled())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<Result<bool>> right = tries_.tryPassword(ctx_.t, text_->text());
    QGuiApplication::restoreOverrideCursor();
    if (!right) {
        // Another program on the data folder was given a wrong one meanwhile.
        startWait();
        return;
    }
    if (!*right || !**right) {
        ctx_.prompts.messageBox(*right ? kIncorrectPassword : right->error().message(),
                                Msg::OkOnly | Msg::Exclamation);
        text_->setFocus();
        startWait();
        return;
    }
    text_->clear();
    accept();
}

void GetPass::startWait() {
    const qint64 left = tries_.waitLeft();
    waitUntil_ = tries_.clock().now() + left;
    if (left > 0)
        tick_->start();
    showWait();
}

void GetPass::showWait() {
    const qint64 left = waitUntil_ - tries_.clock().now();
    const bool waiting = left > 0;
    ok_->setEnabled(!waiting);
    if (waiting) {
        const qint64 seconds = (left + 999) / 1000;
        wait_->setText(seconds == 1
                           ? QStringLiteral("Wrong password: try again in 1 second.")
                           : QStringLiteral("Wrong password: try again in %1 seconds.").arg(seconds));
    } else {
        tick_->stop();
        wait_->clear();
    }
    if (wait_->isHidden() == waiting) {
        wait_->setVisible(waiting);
        layout()->activate();
        setFixedSize(sizeHint());
    }
}

void GetPass::reject() {
    text_->clear();
    QDialog::reject();
}

}  // namespace qv
