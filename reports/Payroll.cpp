/*
 * Edits a payroll budget as one line of text. The constructor fills the box from LoadPayroll, and
 * the first button passes the text as typed to SavePayroll, whose status decides whether the
 * dialog closes as accepted.
 */
#include "reports/Payroll.h"

#include "model/regional.h"
#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"
#include "reports/payroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

Payroll::Payroll(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), text_(new QLineEdit(this)) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("Payroll"));
    setWindowTitle(QStringLiteral("Payroll"));
    FitTitle(this);
    auto* label = new QLabel(QStringLiteral("&Dept. Payroll Budget:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setAccessibleName(QStringLiteral("Dept. Payroll Budget"));
    label->setBuddy(text_);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(text_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
    // Not at a place of the screen: Qt centres it over the Departments
    // dialog that opens it, wherever that stands.
    setFixedSize(sizeHint());

    const Result<QString> budget = LoadPayroll(ctx_);
    if (budget) {
        text_->setText(*budget);
    } else {
        // A failed load does not keep the dialog from opening: the box falls back to the selected
        // department's figure in the context. An index below 0 or past the end, such as 3 with
        // three budgets, leaves the box empty.
        ShowError(ctx_.prompts, budget.error());
        const int d = ctx_.t.SelectedDept;
        if (d >= 0 && static_cast<size_t>(d) < ctx_.t.DeptBudgets.size())
            text_->setText(
                BudgetText(ctx_.t.DeptBudgets[static_cast<size_t>(d)], ctx_.regional.moneyLocale()));
    }
    // Whichever way the box was filled, typing now replaces the whole figure.
    text_->selectAll();
    text_->setFocus();
}

void Payroll::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    const Status saved = SavePayroll(ctx_, text_->text());
    if (!saved) {
        // The dialog stays open with the rejected text selected, so it can be corrected or typed
        // over; accept() is reached only after a successful save.
        ShowError(ctx_.prompts, saved.error());
        text_->selectAll();
        text_->setFocus();
        return;
    }
    accept();
}

}  // namespace qv
