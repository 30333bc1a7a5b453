/*
 * Asks for the password and closes as accepted only once the typed text is confirmed.
 * PasswordTries judges each try, and PasswordWait, given the OK button and an empty label, holds
 * the next one back. A wrong, failed or refused try starts that wait again and leaves the dialog
 * open. Both ways of closing empty the text box first.
 */
#include "settings/GetPass.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/WaitCursor.h"
#include "program/context.h"
#include "program/prompts.h"
#include "settings/PasswordWait.h"
#include "settings/SettingsWidgets.h"
#include "settings/password.h"
#include "settings/password_tries.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

GetPass::GetPass(Context& ctx, PasswordTries& tries, QWidget* parent)
    : QDialog(parent, SettingsDialogFlags()), ctx_(ctx), tries_(tries) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    MakeSettingsDialog(this, QStringLiteral("GetPass"), QStringLiteral("Password"));

    auto* label = new QLabel(QStringLiteral("Enter Password:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    text_ = PasswordBox(this, QStringLiteral("Text1"), QStringLiteral("Enter Password"));
    label->setBuddy(text_);
    auto* waitLine = new QLabel(this);
    waitLine->setObjectName(QStringLiteral("Label2"));

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(text_, 1);
    layout->addLayout(row);
    layout->addWidget(waitLine);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
    // The button is found by its object name, so this must follow OkCancelButtons, and the wait
    // below needs the pointer.
    ok_ = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    wait_ = new PasswordWait(this, ok_, waitLine, tries_);
    text_->setFocus();
    setFixedSize(sizeHint());
    // Wrong passwords of an earlier run may still hold the next try back.
    wait_->start();
}

GetPass::~GetPass() = default;

void GetPass::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // Tested here as well as by the button, so that a call during a wait spends no try.
    if (!ok_->isEnabled())
        return;
    // No value means the try was not taken, an error that the check failed, and a bool whether the
    // password was right. The lambda ends the wait cursor before a message box can open.
    const std::optional<Result<bool>> right = [this] {
        const WaitCursor busy;
        return tries_.tryPassword(ctx_.t, text_->text());
    }();
    if (!right) {
        // Another program on the data folder was given a wrong one meanwhile.
        wait_->start();
        return;
    }
    if (!*right || !**right) {
        ctx_.prompts.messageBox(*right ? kIncorrectPassword : right->error().message(),
                                Msg::OkOnly | Msg::Exclamation);
        text_->setFocus();
        wait_->start();
        return;
    }
    text_->clear();
    accept();
}

// Escape and the window's close button also arrive here, so the typed text is cleared for them
// too.
void GetPass::reject() {
    text_->clear();
    QDialog::reject();
}

}  // namespace qv
