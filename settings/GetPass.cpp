#include "settings/GetPass.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/context.h"
#include "program/prompts.h"
#include "settings/SettingsWidgets.h"
#include "settings/password.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

GetPass::GetPass(Context& ctx, QWidget* parent) : QDialog(parent, SettingsDialogFlags()), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    MakeSettingsDialog(this, QStringLiteral("GetPass"), QStringLiteral("Password"));

    auto* label = new QLabel(QStringLiteral("Enter Password:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    text_ = PasswordBox(this, QStringLiteral("Text1"), QStringLiteral("Enter Password"));
    label->setBuddy(text_);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(text_, 1);
    layout->addLayout(row);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
    text_->setFocus();
    setFixedSize(sizeHint());
}

GetPass::~GetPass() = default;

void GetPass::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<bool> right = CheckPassword(ctx_.t, text_->text());
    QGuiApplication::restoreOverrideCursor();
    if (!right || !*right) {
        ctx_.prompts.messageBox(right ? kIncorrectPassword : right.error().message(),
                                Msg::OkOnly | Msg::Exclamation);
        text_->setFocus();
        return;
    }
    text_->clear();
    accept();
}

void GetPass::reject() {
    text_->clear();
    QDialog::reject();
}

}  // namespace qv
