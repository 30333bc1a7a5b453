/*
 * Asks for the old password and the new one twice, and has ChangePasswordAfterTries do the change.
 * Command1_Click acts on its answer: a wait restarts the countdown, a problem is shown and leads
 * back to its box, and success closes the dialog. Both ways of closing empty the boxes first.
 * SetPasswordDialog finds out whether a password is set and owns the tries that the dialog and its
 * PasswordWait refer to.
 */
#include "settings/SetPas.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/WaitCursor.h"
#include "program/clock.h"
#include "program/context.h"
#include "program/database.h"
#include "program/prompts.h"
#include "settings/PasswordWait.h"
#include "settings/SettingsWidgets.h"
#include "settings/password.h"
#include "settings/password_tries.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace qv {

SetPas::SetPas(Context& ctx, bool passwordSet, PasswordTries* tries, QWidget* parent)
    : QDialog(parent, SettingsDialogFlags()), ctx_(ctx), passwordSet_(passwordSet), tries_(tries) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    MakeSettingsDialog(this, QStringLiteral("SetPas"), QStringLiteral("Set Password"));

    const QString captions[] = {QStringLiteral("&Old Password:"), QStringLiteral("&New Password:"),
                                QStringLiteral("&Retype New Password:")};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        // The accessible name is the caption without its access key mark and colon: "&Old
        // Password:" becomes "Old Password".
        QLineEdit* box = PasswordBox(this, QStringLiteral("Text1_%1").arg(i),
                                     QString(captions[i]).remove(u'&').chopped(1));
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        text_[static_cast<size_t>(i)] = box;
    }
    text_[0]->setEnabled(passwordSet_);

    auto* waitLine = new QLabel(this);
    waitLine->setObjectName(QStringLiteral("Label2"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(waitLine);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
    // The button is found by its object name, so this has to follow OkCancelButtons; the tab order
    // and PasswordWait below need the pointer.
    ok_ = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    setTabOrder(text_[0], text_[1]);
    setTabOrder(text_[1], text_[2]);
    setTabOrder(text_[2], ok_);
    (passwordSet_ ? text_[0] : text_[1])->setFocus();
    if (passwordSet_ && tries_)
        wait_ = new PasswordWait(this, ok_, waitLine, *tries_);
    else
        waitLine->hide();
    // The wait line is hidden on either branch above, so this size leaves it out. start() comes
    // afterwards because it may show the line and fix a larger size, when earlier tries still ask
    // for a wait as the dialog opens.
    setFixedSize(sizeHint());
    if (wait_)
        wait_->start();
}

SetPas::~SetPas() = default;

void SetPas::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // While the countdown holds OK disabled nothing is tried, however this handler was reached.
    if (!ok_->isEnabled())
        return;
    // The lambda limits the wait cursor to the slow password work; it is gone before a message box
    // can appear.
    const PasswordChange done = [this] {
        const WaitCursor busy;
        return ChangePasswordAfterTries(ctx_, tries_, passwordSet_, text_[0]->text(), text_[1]->text(),
                                        text_[2]->text());
    }();
    if (done.mustWait) {
        wait_->start();
        return;
    }
    const std::optional<PasswordProblem>& problem = done.problem;
    if (problem) {
        ctx_.prompts.messageBox(problem->message, Msg::OkOnly | Msg::Exclamation);
        // Old is 0 and New is 1, the positions of their boxes in text_. None is -1 and no valid
        // position, so it has to be ruled out first.
        if (problem->box != PasswordProblem::None) {
            QLineEdit* box = text_[static_cast<size_t>(problem->box)];
            box->setFocus();
            box->selectAll();
        }
        // Called after any problem, not just a wrong password: start() asks the tries again, and
        // with no time left OK simply stays enabled.
        if (wait_)
            wait_->start();
        return;
    }
    clearBoxes();
    accept();
}

void SetPas::clearBoxes() {
    for (QLineEdit* box : text_)
        box->clear();
}

// Cancel and Esc both end here, so the typed passwords are cleared whichever way the user gives
// up.
void SetPas::reject() {
    clearBoxes();
    QDialog::reject();
}

void SetPasswordDialog(Context& ctx, QWidget* parent, Clock* clock) {
    const Result<bool> set = PasswordIsSet(ctx.t);
    const bool passwordSet = !set || *set;
    // The clock and the tries are declared before the dialog and so outlive it; the countdown uses
    // both by reference. With no password set, no tries are made.
    SystemClock system;
    std::optional<PasswordTries> tries;
    if (passwordSet) {
        tries.emplace(DatabaseFile(ctx), clock ? *clock : system);
        if (const auto& problem = tries->problem())
            ShowError(ctx.prompts, *problem);
    }
    SetPas dialog(ctx, passwordSet, tries ? &*tries : nullptr, parent);
    dialog.exec();
}

}  // namespace qv
