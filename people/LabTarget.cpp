/*
 * Asks for one department's target labour percentage and saves it. The constructor reads the
 * current text first and builds no controls when that fails, so a caller must test ready() before
 * showing the window.
 */
#include "people/LabTarget.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/context.h"
#include "program/prompts.h"
#include "schedule/sales.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

LabTarget::LabTarget(Context& ctx, int dept, QWidget* parent) : QDialog(parent), ctx_(ctx), dept_(dept) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("LabTarget"));
    setWindowTitle(QStringLiteral("Labour Target"));
    const Result<QString> text = LabourTargetText(ctx_, dept_);
    // A failed read is reported here and leaves percent_ null and ready() false.
    if (!text) {
        ShowError(ctx_.prompts, text.error());
        return;
    }
    ready_ = true;
    auto* layout = new QVBoxLayout(this);
    auto* label =
        new QLabel(QStringLiteral("&Target labour percentage of expected sales for %1 (empty for none):")
                       .arg(ctx_.t.deptName(dept_)),
                   this);
    label->setWordWrap(true);
    // Plain text keeps markup characters in a department name from being taken as formatting.
    label->setTextFormat(Qt::PlainText);
    percent_ = new QLineEdit(*text, this);
    percent_->setObjectName(QStringLiteral("Text1"));
    percent_->setAccessibleName(QStringLiteral("Target labour percentage"));
    label->setBuddy(percent_);
    layout->addWidget(label);
    layout->addWidget(percent_);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
}

LabTarget::~LabTarget() = default;

void LabTarget::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // The text goes over as typed and SaveLabourTarget judges it; on refusal it is selected, so
    // that typing replaces it.
    if (const Status saved = SaveLabourTarget(ctx_, dept_, percent_->text()); !saved) {
        ShowError(ctx_.prompts, saved.error());
        percent_->setFocus();
        percent_->selectAll();
        return;
    }
    accept();
}

}  // namespace qv
