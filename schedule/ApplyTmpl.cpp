/*
 * The dialogs for week templates: one to name a template, one to pick, rename, delete and apply
 * templates. ApplyTmpl keeps no database open between actions: each one opens it anew, and fill
 * reloads the list afterwards, so the list shows what is stored. On OK, apply gathers the fields
 * into a TemplatePlan, has it checked, runs it and shows the summary. Input that fails a check
 * leaves the dialog open for correction. SaveAsTemplate uses the naming dialog alone.
 */
#include "schedule/ApplyTmpl.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/context.h"
#include "program/database.h"
#include "program/prompts.h"
#include "schedule/grid_build.h"
#include "schedule/week_templates.h"
#include "schedule/week_time_off.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv {

namespace {

// Summaries run to a line per dropped shift over as many as 52 weeks: a
// scrolling text, not a message box.
void ShowSummary(const QString& text, QWidget* parent) {
    QDialog box(parent);
    box.setWindowTitle(QStringLiteral("Apply Template"));
    auto* layout = new QVBoxLayout(&box);
    auto* view = new QPlainTextEdit(text, &box);
    view->setObjectName(QStringLiteral("Text1"));
    view->setReadOnly(true);
    view->setAccessibleName(QStringLiteral("Summary"));
    // Keeps each line of the summary whole; long ones are scrolled sideways.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setMinimumSize(480, 300);
    layout->addWidget(view);
    auto* close = new QPushButton(QStringLiteral("Close"), &box);
    close->setObjectName(QStringLiteral("Command1_0"));
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &box, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Blocks until closed, so the box can live on the stack; its widgets are its children and go
    // with it.
    box.exec();
}

// The same day when from is a Sunday. Qt counts Monday as 1 and Sunday as 7, so a Wednesday gives
// (7 - 3) % 7 = 4 days, a Saturday 1, and a Sunday (7 - 0) % 7 = 0; without the outer remainder a
// Sunday would skip a week.
QDate NextSunday(const QDate& from) {
    return from.addDays((7 - from.dayOfWeek() % 7) % 7);
}

}  // namespace

TmplName::TmplName(Context& ctx, const QString& title, const QString& name, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Template &name:"), this);
    name_ = new QLineEdit(name, this);
    name_->setObjectName(QStringLiteral("Text1"));
    name_->setAccessibleName(QStringLiteral("Template name"));
    name_->setMaxLength(kTemplateNameLength);
    label->setBuddy(name_);
    layout->addWidget(label);
    layout->addWidget(name_);
    // Button 0 is OK, any other cancels. A name with a problem is reported and the dialog stays
    // open, so a caller that sees Accepted need not check the name again.
    layout->addLayout(OkCancelButtons(this, [this](int index) {
        if (index != 0) {
            reject();
            return;
        }
        if (const QString problem = TemplateNameProblem(name_->text()); !problem.isEmpty()) {
            ctx_.prompts.messageBox(problem, Msg::Exclamation);
            name_->setFocus();
            return;
        }
        accept();
    }));
}

// Trimmed here, so callers get the name without the blanks typed around it. The field outlives
// exec, so this may be read after the dialog has closed.
QString TmplName::name() const {
    return name_->text().trimmed();
}

void SaveAsTemplate(Context& ctx, QWidget* parent) {
    TmplName dialog(ctx, QStringLiteral("Save as Template"), QString(), parent);
    // The name is read only after OK, and the confirmation appears only when SaveWeekAsTemplate
    // reports success.
    if (dialog.exec() == QDialog::Accepted && SaveWeekAsTemplate(ctx, dialog.name()))
        ctx.prompts.messageBox(
            QStringLiteral("The week was saved as the template \"%1\".").arg(dialog.name()),
            Msg::Information);
}

ApplyTmpl::ApplyTmpl(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Apply Template"));
    auto* layout = new QVBoxLayout(this);
    auto* listLabel = new QLabel(QStringLiteral("&Templates:"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setAccessibleName(QStringLiteral("Templates"));
    listLabel->setBuddy(list_);
    layout->addWidget(listLabel);
    layout->addWidget(list_);
    auto* manage = new QHBoxLayout;
    auto* rename = new QPushButton(QStringLiteral("&Rename..."), this);
    rename->setObjectName(QStringLiteral("Command2_0"));
    auto* remove = new QPushButton(QStringLiteral("De&lete"), this);
    remove->setObjectName(QStringLiteral("Command2_1"));
    manage->addWidget(rename);
    manage->addWidget(remove);
    manage->addStretch();
    layout->addLayout(manage);
    connect(rename, &QPushButton::clicked, this, &ApplyTmpl::renameSelected);
    connect(remove, &QPushButton::clicked, this, &ApplyTmpl::deleteSelected);

    auto* form = new QFormLayout;
    dept_ = new QComboBox(this);
    dept_->setObjectName(QStringLiteral("Combo1"));
    dept_->setAccessibleName(QStringLiteral("Department"));
    // Departments are added in table order with none left out, so an index in the combo is the
    // department's number; apply relies on that.
    for (int d = 0; d < ctx_.t.deptCount(); ++d)
        dept_->addItem(ctx_.t.deptName(d));
    // SchedDept may lie outside the table: with 4 departments, -1 selects 0 and 9 selects 3. The
    // inner max keeps the upper bound at 0 for an empty combo, as clamp is undefined when the
    // upper bound is below the lower.
    dept_->setCurrentIndex(
        std::clamp(static_cast<int>(ctx_.t.SchedDept), 0, std::max(dept_->count() - 1, 0)));
    form->addRow(QStringLiteral("&Department:"), dept_);
    first_ = new QDateEdit(this);
    first_->setObjectName(QStringLiteral("Date1"));
    first_->setAccessibleName(QStringLiteral("First Sunday"));
    first_->setDisplayFormat(QStringLiteral("MM/dd/yy"));
    first_->setCalendarPopup(true);
    // Offers the week after the open one, or, when WeekStart holds no valid date, the coming
    // Sunday, today included.
    const QDate open = WeekStartDate(ctx_.t.WeekStart);
    first_->setDate(open.isValid() ? open.addDays(7) : NextSunday(QDate::currentDate()));
    form->addRow(QStringLiteral("&First Sunday:"), first_);
    weeks_ = new QSpinBox(this);
    weeks_->setObjectName(QStringLiteral("Spin1"));
    weeks_->setAccessibleName(QStringLiteral("Number of weeks"));
    weeks_->setRange(1, kMaxTemplateWeeks);
    weeks_->setValue(4);
    form->addRow(QStringLiteral("&Weeks:"), weeks_);
    auto* folderRow = new QHBoxLayout;
    folder_ = new QLineEdit(ctx_.t.DataDir, this);
    folder_->setObjectName(QStringLiteral("Text1"));
    folder_->setAccessibleName(QStringLiteral("Folder"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QStringLiteral("Command3"));
    folderRow->addWidget(folder_);
    folderRow->addWidget(browse);
    folder_->setMinimumWidth(folder_->fontMetrics().horizontalAdvance(u'M') * 30);
    auto* folderLabel = new QLabel(QStringLiteral("F&older:"), this);
    folderLabel->setBuddy(folder_);
    form->addRow(folderLabel, folderRow);
    layout->addLayout(form);
    // A cancelled choice leaves the typed folder as it was. The path is shown with the platform's
    // separators; apply turns them back.
    connect(browse, &QPushButton::clicked, this, [this] {
        if (const auto chosen = ctx_.prompts.chooseFolder(
                {.title = QStringLiteral("Folder for the weeks"), .folder = folder_->text()}))
            folder_->setText(QDir::toNativeSeparators(*chosen));
    });
    layout->addLayout(OkCancelButtons(this, [this](int index) {
        if (index == 0)
            apply();
        else
            reject();
    }));
    // Last, since it needs list_ and may open an error message over the dialog.
    fill(QString());
}

// Selects the given name after reloading, or the first row when it is not found. The list is
// cleared first, so after an error it stays empty, no item is current, and the other actions have
// nothing to work on.
void ApplyTmpl::fill(const QString& select) {
    list_->clear();
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx_);
    // Carries a failure to open the database on as the result, so that one check covers both
    // steps.
    const Result<QStringList> names = db ? TemplateNames(**db) : Result<QStringList>(db.error());
    if (!names) {
        ShowError(ctx_.prompts, names.error());
        return;
    }
    list_->addItems(*names);
    // MatchFixedString compares whole names without regard to case.
    const auto found = list_->findItems(select, Qt::MatchFixedString);
    list_->setCurrentRow(found.isEmpty() ? 0 : list_->row(found.first()));
}

void ApplyTmpl::renameSelected() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    // A copy, because fill clears the list and deletes the item.
    const QString from = item->text();
    TmplName dialog(ctx_, QStringLiteral("Rename Template"), from, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx_);
    const Status done = db ? RenameTemplate(**db, from, dialog.name()) : Status(db.error());
    if (!done)
        ShowError(ctx_.prompts, done.error());
    // Reloads after a failure too. The selection follows the template: to its new name when
    // renamed, otherwise back to the old one.
    fill(done ? dialog.name() : from);
}

void ApplyTmpl::deleteSelected() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    // No is the default button, so pressing Enter by habit deletes nothing.
    if (ctx_.prompts.messageBox(QStringLiteral("Delete the template \"%1\"?").arg(name),
                                Msg::YesNo + Msg::Question + Msg::DefaultButton2) != Msg::IdYes)
        return;
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx_);
    const Status done = db ? DeleteTemplate(**db, name) : Status(db.error());
    if (!done)
        ShowError(ctx_.prompts, done.error());
    fill(QString());
}

void ApplyTmpl::apply() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) {
        ctx_.prompts.messageBox(QStringLiteral("Choose a template first."), Msg::Exclamation);
        return;
    }
    // The combo's index serves as the department number, and the folder goes in trimmed and with
    // forward slashes, Qt's own form.
    const TemplatePlan plan{item->text(), dept_->currentIndex(), first_->date(), weeks_->value(),
                            QDir::fromNativeSeparators(folder_->text().trimmed())};
    if (const QString problem = TemplatePlanProblem(ctx_.t, plan); !problem.isEmpty()) {
        ctx_.prompts.messageBox(problem, Msg::Exclamation);
        return;
    }
    const TemplateRun run = ApplyTemplate(ctx_, plan, AskOverwriteByPrompts(ctx_.prompts));
    // An error counts as a plain failure only when no week is in the run, and the dialog then
    // stays open for another try. If two weeks are listed before an error, the summary is shown
    // instead, so that the user learns about them.
    if (run.weeks.empty() && run.error) {
        ShowError(ctx_.prompts, *run.error);
        return;
    }
    // Shown before accept, while this dialog is still open as its parent.
    ShowSummary(TemplateRunSummary(run, ctx_.t), this);
    accept();
}

}  // namespace qv
