/*
 * Lists the departments in table order and starts the work on the selected one. The row number
 * serves as the department index throughout, so the list is never sorted or filtered. The
 * constructor loads the table and showDepartments turns it into rows; the buttons all arrive in
 * Command1_Click, which hands the row to the dialog or function concerned. OK saves the
 * departments before it closes.
 */
#include "people/Depart.h"

#include "model/tables.h"
#include "people/AddJob.h"
#include "people/LabTarget.h"
#include "people/PeopleWidgets.h"
#include "people/Shiftreq.h"
#include "people/departments.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace qv {

Depart::Depart(Context& ctx, QWidget* parent, PayrollDialog payroll)
    : QDialog(parent), ctx_(ctx), payroll_(std::move(payroll)) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("Depart"));
    setWindowTitle(QStringLiteral("Departments"));
    FitTitle(this);
    FixedDialog(this, true);

    auto* label = new QLabel(QStringLiteral("&Departments:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setAccessibleName(QStringLiteral("Departments"));
    label->setBuddy(list_);

    // The number given to each button here is repeated in the connect loop below and in the switch
    // of Command1_Click; the three must agree.
    auto* add = CommandButton(this, 4, QStringLiteral("&Add..."));
    shiftReq_ = CommandButton(this, 2, QStringLiteral("&Shift Req..."));
    payrollButton_ = CommandButton(this, 3, QStringLiteral("&Payroll..."));
    delete_ = CommandButton(this, 5, QStringLiteral("&Delete"));
    target_ = CommandButton(this, 6, QStringLiteral("&Labour Target..."));
    auto* ok = CommandButton(this, 0, QStringLiteral("OK"));
    auto* cancel = CommandButton(this, 1, QStringLiteral("Cancel"));
    ok->setDefault(true);
    // The index is copied into each lambda, since the loop variable is gone by the time a click
    // comes.
    for (auto [button, index] :
         {std::pair{ok, 0}, std::pair{cancel, 1}, std::pair{shiftReq_, 2}, std::pair{payrollButton_, 3},
          std::pair{add, 4}, std::pair{delete_, 5}, std::pair{target_, 6}})
        connect(button, &QPushButton::clicked, this, [this, i = index] { Command1_Click(i); });
    connect(list_, &QListWidget::itemClicked, this, &Depart::List1_Click);
    // Moving through the list with the keyboard changes the selection without a click, so the
    // buttons follow this signal too.
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { enableDepartmentButtons(!list_->selectedItems().isEmpty()); });

    ListDialogLayout(this, label, list_, {add, shiftReq_, payrollButton_, target_, delete_}, ok, cancel);

    // The table is loaded before showDepartments reads it, and the buttons already exist because
    // showDepartments disables them.
    LoadDepartments(ctx_);
    showDepartments();
    list_->setFocus();
    resize(QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) * 32, sizeHint().height() * 5 / 4);
    setFixedSize(size());
}

Depart::~Depart() = default;

void Depart::showDepartments() {
    list_->clear();
    const Tables& t = ctx_.t;
    // The smaller of the two counts is the limit: a DeptCount of 5 with 3 stored names gives rows
    // 0 to 2.
    for (int i = 0; i < std::min(t.DeptCount, static_cast<int>(t.DeptNames.size())); ++i)
        list_->addItem(t.DeptNames[static_cast<size_t>(i)]);
    // Clearing the list dropped the selection, so no department is left for the buttons to act on.
    enableDepartmentButtons(false);
}

void Depart::enableDepartmentButtons(bool on) {
    shiftReq_->setEnabled(on);
    // An empty std::function tests as false, which keeps this button off when the caller gave no
    // payroll dialog.
    payrollButton_->setEnabled(on && payroll_);
    delete_->setEnabled(on);
    target_->setEnabled(on);
}

// A click on the row already selected changes no selection and sends no selection signal, so the
// state is set here as well.
void Depart::List1_Click() {
    enableDepartmentButtons(!list_->selectedItems().isEmpty());
}

void Depart::Command1_Click(int index) {
    // A list can have a current row with nothing selected, so the selection decides first; -1
    // makes the cases below do nothing.
    const int row = list_->selectedItems().isEmpty() ? -1 : list_->currentRow();
    switch (index) {
        case 0:
            if (Status saved = SaveDepartments(ctx_); !saved) {
                ShowError(ctx_.prompts, saved.error());
                return;
            }
            accept();
            break;
        case 1:
            reject();
            break;
        case 2:
            if (row >= 0) {
                ctx_.t.SelectedDept = row;
                Shiftreq dialog(ctx_, row, this);
                dialog.exec();
            }
            break;
        case 3:
            if (row >= 0 && payroll_) {
                // The callback takes only a parent widget, so the row is put into SelectedDept
                // before it runs.
                ctx_.t.SelectedDept = row;
                payroll_(this);
            }
            break;
        case 4: {
            AddJob dialog(ctx_, this);
            if (dialog.exec() == QDialog::Accepted) {
                showDepartments();
                // The last row is taken as the new department: with four rows before and five now,
                // that is row 4. Selecting it turns the buttons on again, which showDepartments
                // had disabled.
                list_->setCurrentRow(list_->count() - 1);
            }
            break;
        }
        case 5:
            if (row >= 0)
                remove(row);
            break;
        case 6:
            if (row >= 0) {
                LabTarget dialog(ctx_, row, this);
                // The target dialog may report after construction that it cannot be shown; it is
                // then dropped without being run.
                if (dialog.ready())
                    dialog.exec();
            }
            break;
        default:
            break;
    }
}

void Depart::remove(int dept) {
    // This check comes before the question, so nobody is asked to confirm a deletion that would be
    // refused.
    if (const QString problem = RemoveDepartmentProblem(ctx_, dept); !problem.isEmpty()) {
        ctx_.prompts.messageBox(problem, Msg::Exclamation);
        return;
    }
    const QString name = ctx_.t.DeptNames[static_cast<size_t>(dept)];
    // The second button, No, is the default, so pressing Enter at once deletes nothing.
    if (ctx_.prompts.messageBox(QStringLiteral("Delete the department \"%1\"?").arg(name),
                                Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::IdYes)
        return;
    if (Status removed = RemoveDepartment(ctx_, dept); !removed)
        ShowError(ctx_.prompts, removed.error());
    // The list is rebuilt after a failed removal too, so that its rows match the table as it now
    // stands.
    showDepartments();
    list_->setFocus();
}

}  // namespace qv
