/*
 * Takes a name and looks for it among the week's employees, starting from the grid's current row.
 * A caller may put in an earlier text with setText before exec, and reads foundRow once the dialog
 * is accepted. Moving the grid to that row is left to the caller.
 */
#include "schedule/FindEmp.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/schedule_grid.h"
#include "schedule/find_employee.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

FindEmp::FindEmp(Context& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("FindEmp"));
    setWindowTitle(QStringLiteral("Find Employee"));
    FitTitle(this);

    auto* label = new QLabel(QStringLiteral("&Name:"), this);
    label->setObjectName(QStringLiteral("Label1_0"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1_0"));
    text_->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    label->setBuddy(text_);

    auto* row = new QGridLayout;
    row->addWidget(label, 0, 0);
    row->addWidget(text_, 0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
    text_->setFocus();
    // Taken last, when the layout holds the label, the field and the buttons, so that the size
    // hint covers them all.
    setFixedSize(sizeHint());
}

QString FindEmp::text() const {
    return text_->text();
}

// Selected whole, so that typing replaces the earlier text while OK alone asks for it again.
void FindEmp::setText(const QString& text) {
    text_->setText(text);
    text_->selectAll();
}

void FindEmp::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    found_ = FindEmployeeRow(ctx_, text_->text(), ctx_.grid.currentRow);
    // A negative row means no match. The dialog then stays open with the text selected, ready for
    // another name.
    if (found_ < 0) {
        ctx_.prompts.messageBox(QStringLiteral("No employee of this week has \"%1\" in the name.")
                                    .arg(text_->text().simplified()),
                                Msg::Information);
        text_->setFocus();
        text_->selectAll();
        return;
    }
    accept();
}

}  // namespace qv
