/*
 * Shows the employees as a list and runs adding, editing, deleting, archiving and importing from
 * it. list_ ties list rows to entries of ctx_.t.EmpTable, and view_ shows it through model_; the
 * methods pass table entries around, not rows. After list_ changes, the model is reloaded, the
 * entry buttons are switched off, and an entry is selected again where one applies. The employee
 * sheet works on CurEmp and dialogs_, so both are prepared before EmpData is built.
 */
#include "people/EditEmp.h"

#include "model/format.h"
#include "people/EmpData.h"
#include "people/EmployeeListModel.h"
#include "people/ImportEmp.h"
#include "people/PeopleWidgets.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/database.h"
#include "program/prompts.h"
#include "program/status_panel.h"
#include "schedule/archived_employees.h"
#include "schedule/week_time_off.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QTimer>

namespace qv {

EditEmp::EditEmp(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("EditEmp"));
    setWindowTitle(QStringLiteral("Edit Employees"));
    FitTitle(this);
    FixedDialog(this, true);

    // The model is set up over list_ while that is still empty; each later change of list_ needs a
    // reload() to reach the view.
    model_ = new EmployeeListModel(list_, this);
    const EmployeeListControls controls = EmployeeListView(this, model_);
    view_ = controls.view;

    auto* add = CommandButton(this, 4, QStringLiteral("&Add..."));
    edit_ = CommandButton(this, 3, QStringLiteral("&Edit..."));
    delete_ = CommandButton(this, 2, QStringLiteral("&Delete"));
    // Alt+A is Add's: a second A would only move the focus between them.
    archive_ = CommandButton(this, 5, QStringLiteral("A&rchive"));
    showArchived_ = new QCheckBox(QStringLiteral("Show arc&hived"), this);
    showArchived_->setObjectName(QStringLiteral("chkArchived"));
    connect(archive_, &QPushButton::clicked, this, [this] { Command1_Click(5); });
    connect(showArchived_, &QCheckBox::toggled, this, &EditEmp::relist);
    auto* ok = CommandButton(this, 0, QStringLiteral("OK"));
    auto* cancel = CommandButton(this, 1, QStringLiteral("Cancel"));
    auto* import = CommandButton(this, 6, QStringLiteral("&Import..."));
    ok->setDefault(true);
    for (auto [button, index] : {std::pair{ok, 0}, std::pair{cancel, 1}, std::pair{delete_, 2},
                                 std::pair{edit_, 3}, std::pair{add, 4}, std::pair{import, 6}})
        connect(button, &QPushButton::clicked, this, [this, i = index] { Command1_Click(i); });
    // A single click selects and moves the focus, while a double click goes the same way as the
    // Edit button.
    connect(view_, &QListView::clicked, this, &EditEmp::List1_Click);
    connect(view_, &QListView::doubleClicked, this, [this] { Command1_Click(3); });
    // This connection belongs to the view's present selection model. Giving the view another model
    // would bring a new selection model, and the buttons would no longer follow the selection.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { enableEntryButtons(selectedEntry() >= 0); });

    ListDialogLayout(this, controls.label, view_, {add, edit_, delete_, archive_, import}, ok, cancel);
    // Below the list, which the layout keeps in its first column.
    if (auto* left = layout() ? qobject_cast<QBoxLayout*>(layout()->itemAt(0)->layout()) : nullptr)
        left->addWidget(showArchived_);
    setTabOrder(cancel, showArchived_);

    ctx_.status.setBusy(true);
    // The archived ids are read before the list is filled, because the filter below looks them up.
    // A failure is reported and the list is filled all the same.
    if (const Status archived = LoadArchivedEmployees(ctx_); !archived)
        ShowError(ctx_.prompts, archived.error());
    // The check box starts unchecked, so this first filling leaves archived employees out, as
    // relist() does in that state.
    const Status filled = FillEmployeeList(
        ctx_, list_, [this](const EmployeeRecord& r) { return !ctx_.t.ArchivedIds.contains(r.empId); });
    model_->reload();
    enableEntryButtons(false);
    ctx_.status.setBusy(false);
    // The message waits until the list is on view and the busy state is over.
    if (!filled)
        ShowError(ctx_.prompts, filled.error());
    view_->setFocus();
    FitNameList(this, view_);
}

EditEmp::~EditEmp() = default;

int EditEmp::selectedEntry() const {
    return SelectedEntry(view_, list_);
}

void EditEmp::selectEntry(int entry) {
    // If the entry cannot be selected, the buttons keep their state; add, edit and relist have
    // switched them off beforehand.
    if (SelectEntry(view_, list_, entry))
        enableEntryButtons(selectedEntry() >= 0);
}

void EditEmp::enableEntryButtons(bool on) {
    edit_->setEnabled(on);
    delete_->setEnabled(on);
    archive_->setEnabled(on);
    const int entry = selectedEntry();
    // The order of the tests matters: with nothing selected the entry is -1, and EmpTable must not
    // be indexed with it.
    const bool archived =
        on && entry >= 0 && ctx_.t.ArchivedIds.contains(ctx_.t.EmpTable[static_cast<size_t>(entry)].empId);
    // One button serves both directions, and its caption tells which one archive() will take for
    // the selected employee.
    archive_->setText(archived ? QStringLiteral("Res&tore") : QStringLiteral("A&rchive"));
}

void EditEmp::relist() {
    // The selection is noted before the refill, as a table entry and not as a row. Entry 12 may
    // stand in row 3 now and in row 5 once archived names are listed between; it is still found by
    // its entry.
    const int entry = selectedEntry();
    const bool all = showArchived_->isChecked();
    list_.fill(ctx_.t.EmpTable, ctx_.t.EmpCount,
               [this, all](const EmployeeRecord& r) { return all || !ctx_.t.ArchivedIds.contains(r.empId); });
    model_->reload();
    enableEntryButtons(false);
    if (entry >= 0)
        selectEntry(entry);
}

void EditEmp::archive() {
    const int entry = selectedEntry();
    if (entry < 0)
        return;
    const EmployeeRecord& emp = ctx_.t.EmpTable[static_cast<size_t>(entry)];
    // The direction comes from the ids last read, the same ones the button caption was chosen
    // from.
    const bool restoring = ctx_.t.ArchivedIds.contains(emp.empId);
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx_, true);
    if (!db) {
        ShowError(ctx_.prompts, db.error());
        return;
    }
    // An archived employee is restored without a time, while archiving passes the present moment
    // in milliseconds since 1970 UTC.
    const Status done = restoring ? RestoreEmployee(**db, emp.empId)
                                  : ArchiveEmployee(**db, emp.empId, QDateTime::currentMSecsSinceEpoch());
    // A failed change does not end the method: the ids are read again and the list rebuilt, so
    // both show what was read and not what was asked for.
    if (!done)
        ShowError(ctx_.prompts, done.error());
    if (const Status read = LoadArchivedEmployees(ctx_); !read)
        ShowError(ctx_.prompts, read.error());
    relist();
    view_->setFocus();
}

void EditEmp::List1_Click() {
    enableEntryButtons(selectedEntry() >= 0);
    // With the focus on Edit, the space bar opens the sheet of the employee just clicked.
    if (edit_->isEnabled())
        edit_->setFocus();
}

void EditEmp::Command1_Click(int index) {
    switch (index) {
        case 0:
            accept();
            break;
        case 1:
            reject();
            break;
        case 2:
            remove();
            break;
        case 3:
            edit();
            break;
        case 4:
            add();
            break;
        case 5:
            archive();
            break;
        case 6:
            importEmployees();
            break;
        default:
            break;
    }
}

void EditEmp::add() {
    ctx_.status.setBusy(true);
    const Status created = CreateEmployee(ctx_, dialogs_);
    if (!created) {
        ctx_.status.setBusy(false);
        ShowError(ctx_.prompts, created.error());
        return;
    }
    // CreateEmployee gives back no index, so the new entry is taken from CurEmp, before the sheet
    // runs.
    const int entry = ctx_.t.CurEmp;
    EmpData sheet(ctx_, dialogs_, this);
    ctx_.status.setBusy(false);
    // Nothing has to be undone here, because EmpData::reject has already called
    // CancelEmployeeDialog for the new employee.
    if (sheet.exec() != QDialog::Accepted)
        return;
    list_.add(entry, ctx_.t.EmpTable[static_cast<size_t>(entry)]);
    model_->reload();
    enableEntryButtons(false);
    selectEntry(entry);
}

void EditEmp::importEmployees() {
    // When Run returns false, the list and its selection stay untouched.
    if (!ImportEmp::Run(ctx_, this))
        return;
    list_.fill(ctx_.t.EmpTable, ctx_.t.EmpCount);
    model_->reload();
    enableEntryButtons(false);
    view_->setFocus();
}

void EditEmp::edit() {
    const int entry = selectedEntry();
    if (entry < 0)
        return;
    ctx_.status.setBusy(true);
    // LoadEmployeeDialog is given no entry, so CurEmp has to name the employee before the call.
    ctx_.t.CurEmp = entry;
    const Status loaded = LoadEmployeeDialog(ctx_, dialogs_);
    if (!loaded) {
        ctx_.status.setBusy(false);
        ShowError(ctx_.prompts, loaded.error());
        return;
    }
    // The busy state covers loading and building the sheet and ends before exec(), which waits for
    // the user.
    EmpData sheet(ctx_, dialogs_, this);
    ctx_.status.setBusy(false);
    if (sheet.exec() != QDialog::Accepted)
        return;
    // A changed name takes its place in the sorted list at once.
    list_.rename(entry, ctx_.t.EmpTable[static_cast<size_t>(entry)]);
    model_->reload();
    enableEntryButtons(false);
    selectEntry(entry);
}

void EditEmp::remove() {
    const int entry = selectedEntry();
    if (entry < 0)
        return;
    const QString name = DisplayName(ctx_.t.EmpTable[static_cast<size_t>(entry)]).trimmed();
    if (ctx_.prompts.messageBox(QStringLiteral("Delete the employee \"%1\"?").arg(name),
                                Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::IdYes)
        return;
    // CurEmp tells RemoveEmployee whom to delete. It is set only after Yes, so answering No leaves
    // it as it was.
    ctx_.t.CurEmp = entry;
    if (Status removed = RemoveEmployee(ctx_); !removed) {
        ShowError(ctx_.prompts, removed.error());
        return;
    }
    list_.remove(entry);
    model_->reload();
    // No other employee is selected in place of the deleted one, so the entry buttons stay off
    // until the next choice.
    enableEntryButtons(false);
    view_->setFocus();
}

}  // namespace qv
