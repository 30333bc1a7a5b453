/*
 * Shows the employees in a list and opens TemAvail for the selected one. The constructor builds
 * the controls first, then fills list_ through LoadAvailabilityList and reloads the model from it.
 * The chosen entry travels to TemAvail through the shared CurEmp rather than as an argument. Each
 * button and a double click end in Command1_Click, told apart by index.
 */
#include "people/TempList.h"

#include "model/tables.h"
#include "people/EmployeeListModel.h"
#include "people/PeopleWidgets.h"
#include "people/TemAvail.h"
#include "people/availability.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/status_panel.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>

namespace qv {

TempList::TempList(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("TempList"));
    setWindowTitle(QStringLiteral("Temporary Availabilities"));
    FitTitle(this);
    FixedDialog(this, true);

    model_ = new EmployeeListModel(list_, this);
    const EmployeeListControls controls = EmployeeListView(this, model_);
    view_ = controls.view;

    edit_ = CommandButton(this, 3, QStringLiteral("&Edit..."));
    auto* ok = CommandButton(this, 0, QStringLiteral("OK"));
    auto* cancel = CommandButton(this, 1, QStringLiteral("Cancel"));
    ok->setDefault(true);
    for (auto [button, index] : {std::pair{ok, 0}, std::pair{cancel, 1}, std::pair{edit_, 3}})
        connect(button, &QPushButton::clicked, this, [this, i = index] { Command1_Click(i); });
    connect(view_, &QListView::clicked, this, &TempList::List1_Click);
    connect(view_, &QListView::doubleClicked, this, [this] { Command1_Click(3); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { edit_->setEnabled(selectedEntry() >= 0); });

    ListDialogLayout(this, controls.label, view_, {edit_}, ok, cancel);

    ctx_.status.setBusy(true);
    // The outcome is kept, not shown at once: the list is filled even on failure, and the message
    // waits until the busy state is off.
    const Status loaded = LoadAvailabilityList(ctx_, list_);
    model_->reload();
    edit_->setEnabled(false);
    ctx_.status.setBusy(false);
    if (!loaded)
        ShowError(ctx_.prompts, loaded.error());
    view_->setFocus();
    FitNameList(this, view_);
}

TempList::~TempList() = default;

int TempList::selectedEntry() const {
    return SelectedEntry(view_, list_);
}

void TempList::selectEntry(int entry) {
    SelectEntry(view_, list_, entry);
}

void TempList::List1_Click() {
    edit_->setEnabled(selectedEntry() >= 0);
    if (edit_->isEnabled())
        edit_->setFocus();
}

// 0 is OK, 1 is Cancel and 3 is Edit, which a double click also uses.
void TempList::Command1_Click(int index) {
    if (index == 0) {
        accept();
    } else if (index == 1) {
        reject();
    } else if (index == 3) {
        const int entry = selectedEntry();
        if (entry < 0)
            return;
        ctx_.status.setBusy(true);
        // CurEmp must be set before TemAvail is built, as its constructor loads the current
        // employee's availability.
        ctx_.t.CurEmp = entry;
        TemAvail dialog(ctx_, this);
        ctx_.status.setBusy(false);
        dialog.exec();
    }
}

// accept() and reject() both end here, so Cancel marks the week changed too: edits made in
// TemAvail are already saved by then.
void TempList::done(int result) {
    MarkWeekChanged(ctx_.t);
    QDialog::done(result);
}

}  // namespace qv
