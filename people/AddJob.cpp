/*
 * Asks for one department name and adds it to the departments of the context. OK passes the text
 * first to DepartmentNameProblem and then to AddDepartment, and the dialog is accepted only when
 * neither objects. A caller can therefore take Accepted to mean that the department was added.
 */
#include "people/AddJob.h"

#include "people/PeopleWidgets.h"
#include "people/departments.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

AddJob::AddJob(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("AddJob"));
    setWindowTitle(QStringLiteral("Add Department"));
    FitTitle(this);
    FixedDialog(this, true);

    auto* label = new QLabel(QStringLiteral("&Enter Department Name:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setAccessibleName(QStringLiteral("Department Name"));
    // The settings file gives back at most 254 characters of a name.
    text_->setMaxLength(254);
    label->setBuddy(text_);

    // Both buttons report to Command1_Click, index 0 for OK. Only their layout comes back, so the
    // buttons are found again by object name for the tab order.
    auto* buttons = OkCancelButtons(this, [this](int index) { Command1_Click(index); });
    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("Command1_1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    setTabOrder(text_, ok);
    setTabOrder(ok, cancel);

    text_->clear();
    text_->setFocus();
    setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) * 24);
    setFixedSize(sizeHint());
}

AddJob::~AddJob() = default;

void AddJob::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    const QString name = text_->text();
    // A refused name leaves the dialog open with the text as typed and the focus back in the box.
    if (const QString problem = DepartmentNameProblem(name); !problem.isEmpty()) {
        ctx_.prompts.messageBox(problem, Msg::Exclamation);
        text_->setFocus();
        return;
    }
    // Adding can still fail after the name has passed; the dialog then stays open for another try.
    if (Status added = AddDepartment(ctx_, name); !added) {
        ShowError(ctx_.prompts, added.error());
        return;
    }
    accept();
}

}  // namespace qv
