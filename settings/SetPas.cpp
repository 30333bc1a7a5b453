#include "settings/SetPas.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/context.h"
#include "program/prompts.h"
#include "settings/SettingsWidgets.h"
#include "settings/password.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

SetPas::SetPas(Context& ctx, bool passwordSet, QWidget* parent)
    : QDialog(parent, SettingsDialogFlags()), ctx_(ctx), passwordSet_(passwordSet) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    MakeSettingsDialog(this, QStringLiteral("SetPas"), QStringLiteral("Set Password"));

    const QString captions[] = {QStringLiteral("&Old Password:"), QStringLiteral("&New Password:"),
                                QStringLiteral("&Retype New Password:")};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        QLineEdit* box = PasswordBox(this, QStringLiteral("Text1_%1").arg(i),
                                     QString(captions[i]).remove(u'&').chopped(1));
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        text_[static_cast<size_t>(i)] = box;
    }
    text_[0]->setEnabled(passwordSet_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
    setTabOrder(text_[0], text_[1]);
    setTabOrder(text_[1], text_[2]);
    setTabOrder(text_[2], findChild<QPushButton*>(QStringLiteral("Command1_0")));
    (passwordSet_ ? text_[0] : text_[1])->setFocus();
    setFixedSize(sizeHint());
}

SetPas::~SetPas() = default;

void SetPas::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto problem = ChangePassword(ctx_.t, passwordSet_, passwordSet_ ? text_[0]->text() : QString(),
                                        text_[1]->text(), text_[2]->text(), ctx_.writeSteps);
    QGuiApplication::restoreOverrideCursor();
    if (problem) {
        ctx_.prompts.messageBox(problem->message, Msg::OkOnly | Msg::Exclamation);
        if (problem->box != PasswordProblem::None) {
            QLineEdit* box = text_[static_cast<size_t>(problem->box)];
            box->setFocus();
            box->selectAll();
        }
        return;
    }
    clearBoxes();
    accept();
}

void SetPas::clearBoxes() {
    for (QLineEdit* box : text_)
        box->clear();
}

void SetPas::reject() {
    clearBoxes();
    QDialog::reject();
}

void SetPasswordDialog(Context& ctx, QWidget* parent) {
    const Result<bool> set = PasswordIsSet(ctx.t);
    SetPas dialog(ctx, !set || *set, parent);
    dialog.exec();
}

}  // namespace qv
