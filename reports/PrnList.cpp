/*
 * Lets the user mark employees in a list and tick the details wanted, then passes both to
 * PrintEmployeeList. The list widget mirrors rows_ index by index, and that shared order is what
 * the department selection, the refilling of the list and the final reading of the marks rely on.
 * The option buttons only set marks in the list; OK reads the marks themselves, so rows changed by
 * hand after choosing a department or all are printed as they stand.
 */
#include "reports/PrnList.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/platform.h"
#include "schedule/week_time_off.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Window positions are given in twips, 15 to a pixel here.
constexpr int kTwipsPerPixel = 15;

// The index is the box's place in checks_ and in the ListChecks passed to printing; -1 marks an
// empty cell of the grid.
struct CheckDef {
    int index;
    const char* caption;
};

// The check boxes in the order of the printed lines: three columns, five rows.
constexpr std::array<std::array<CheckDef, 3>, 5> kChecks{{
    {{{ListCheck::SocialSecurity, "&Social Security #"},
      {ListCheck::IdNumber, "I.D. &#"},
      {ListCheck::Address, "&Address"}}},
    {{{ListCheck::City, "&City"}, {ListCheck::State, "S&tate"}, {ListCheck::Zip, "&Zip"}}},
    {{{ListCheck::Phone, "&Phone"},
      {ListCheck::BirthDate, "&Birth Date"},
      {ListCheck::HireDate, "&Hire Date"}}},
    {{{ListCheck::Wage, "&Wage"},
      {ListCheck::EmployeeType, "&Employee Type"},
      {ListCheck::PayType, "&Pay Type"}}},
    {{{ListCheck::Department, "&Department"}, {-1, ""}, {-1, ""}}},
}};

// Drops the & mark for the accessible name: "S&tate" becomes "State".
QString Plain(const QString& caption) {
    return QString(caption).remove(QLatin1Char('&'));
}

}  // namespace

PrnList::PrnList(Context& ctx, Printer& printer, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      printer_(printer),
      list_(new QListWidget(this)),
      combo_(new QComboBox(this)) {
    AddHelpKey(this, ctx.platform.nativePath(ctx.t.HelpFile), kHelpTopic);
    setObjectName(QStringLiteral("PrnList"));
    setWindowTitle(QStringLiteral("Employee List Options"));
    FitTitle(this);

    auto* label = new QLabel(QStringLiteral("E&mployees:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    list_->setObjectName(QStringLiteral("List1"));
    list_->setAccessibleName(QStringLiteral("Employees"));
    // A click toggles a row, as the list always did.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    label->setBuddy(list_);
    // Without the database no one is archived, and everyone is listed.
    (void)LoadArchivedEmployees(ctx_);
    archived_ = new QCheckBox(QStringLiteral("&Include archived"), this);
    archived_->setObjectName(QStringLiteral("chkArchived"));
    // Read after the load above, which fills the ids; with no one archived the box stays disabled.
    archived_->setEnabled(!ctx_.t.ArchivedIds.empty());
    // listRows() uses the option buttons, which are created further down, so the box must not be
    // toggled before the constructor has made them.
    connect(archived_, &QCheckBox::toggled, this, &PrnList::listRows);
    rows_ = EmployeeListRows(ctx_.t);
    for (const EmployeeListRow& row : rows_)
        list_->addItem(row.text);

    auto* selection = new QGroupBox(QStringLiteral("P&rint Selection"), this);
    selection->setObjectName(QStringLiteral("Frame3D2"));
    const std::array<QString, 3> optionCaptions{QStringLiteral("&Manual"), QStringLiteral("D&epartment:"),
                                                QStringLiteral("A&ll")};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(optionCaptions[static_cast<size_t>(i)], selection);
        option->setObjectName(QStringLiteral("Option3D1_%1").arg(i));
        options_[static_cast<size_t>(i)] = option;
        // The signal is clicked, not toggled, so checking an option from code leaves the marks in
        // the list alone.
        connect(option, &QRadioButton::clicked, this, [this, i] {
            options_[static_cast<size_t>(i)]->setChecked(true);
            Option3D1_Click(i);
        });
    }
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setAccessibleName(QStringLiteral("Department"));
    // Department names are renewed before the combo box is filled, since its index is later passed
    // to DepartmentSelection as the department's position.
    ReloadDepartmentNames(ctx_);
    for (const QString& name : ctx_.t.DeptNames)
        combo_->addItem(name);
    // Without departments the index is -1, and that is what DepartmentSelection then receives.
    combo_->setCurrentIndex(combo_->count() > 0 ? 0 : -1);
    // The activated signal comes only from the user's choice, also when the same department is
    // chosen again, which marks its employees afresh.
    connect(combo_, &QComboBox::activated, this, &PrnList::Combo1_Click);
    // Starts in manual mode with no rows marked, as no click handler runs here.
    options_[0]->setChecked(true);
    auto* selectionLayout = new QGridLayout(selection);
    selectionLayout->addWidget(options_[0], 0, 0, 1, 2);
    selectionLayout->addWidget(options_[1], 1, 0);
    selectionLayout->addWidget(combo_, 1, 1);
    selectionLayout->addWidget(options_[2], 2, 0, 1, 2);

    auto* details = new QGroupBox(QStringLiteral("Print &Options"), this);
    details->setObjectName(QStringLiteral("Frame3D1"));
    auto* detailsLayout = new QGridLayout(details);
    for (size_t r = 0; r < kChecks.size(); ++r) {
        for (size_t c = 0; c < kChecks[r].size(); ++c) {
            const CheckDef& def = kChecks[r][c];
            if (def.index < 0)
                continue;
            auto* box = new QCheckBox(QString::fromLatin1(def.caption), details);
            box->setObjectName(QStringLiteral("Check3D1_%1").arg(def.index));
            box->setAccessibleName(Plain(box->text()));
            // Command1_Click reads every entry of checks_, so each index below ListCheck::Count
            // needs its box in kChecks.
            checks_[static_cast<size_t>(def.index)] = box;
            detailsLayout->addWidget(box, static_cast<int>(r), static_cast<int>(c));
        }
    }

    QHBoxLayout* buttons = OkCancelButtons(this, [this](int index) { Command1_Click(index); });

    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(list_, 1);
    left->addWidget(archived_);
    auto* right = new QVBoxLayout;
    right->addWidget(selection);
    right->addWidget(details);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    list_->setFocus();
    // Gives 130 and 94 pixels.
    move(1950 / kTwipsPerPixel, 1410 / kTwipsPerPixel);
}

// Replaces all the marks in the list: index 2 marks every row, 1 the rows of the department in the
// combo box, and 0 none, which leaves a clean start for picking by hand.
void PrnList::Option3D1_Click(int index) {
    std::vector<bool> selected(rows_.size(), index == 2);
    if (index == 1)
        selected = DepartmentSelection(ctx_.t, rows_, combo_->currentIndex());
    // Needs one flag per list row, which holds as long as rows_ and the list are filled together
    // and the list is not sorted.
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(selected[static_cast<size_t>(i)]);
}

// Clearing the list loses its marks. For a department or all they are set again over the new rows,
// so newly listed archived employees are covered too; marks made by hand are not carried over,
// because the rows may have moved.
void PrnList::listRows() {
    rows_ = EmployeeListRows(ctx_.t, archived_->isChecked());
    list_->clear();
    for (const EmployeeListRow& row : rows_)
        list_->addItem(row.text);
    for (int i = 0; i < 3; ++i) {
        if (options_[static_cast<size_t>(i)]->isChecked() && i > 0)
            Option3D1_Click(i);
    }
}

// Choosing a department also switches to the department option. setChecked() does not emit
// clicked, so the marking has to be called for directly.
void PrnList::Combo1_Click() {
    options_[1]->setChecked(true);
    Option3D1_Click(1);
}

// Index 0 is OK; any other button closes the dialog without printing.
void PrnList::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // The flags follow the order of rows_, so that flag i belongs to employee row i.
    std::vector<bool> selected(rows_.size());
    for (int i = 0; i < list_->count(); ++i)
        selected[static_cast<size_t>(i)] = list_->item(i)->isSelected();
    ListChecks checks{};
    for (size_t i = 0; i < checks_.size(); ++i)
        checks[i] = checks_[i]->isChecked();
    // The dialog closes only when printing reports success; otherwise it stays open with its marks
    // and ticks, ready for another try.
    if (PrintEmployeeList(ctx_, printer_, rows_, selected, checks))
        accept();
}

}  // namespace qv
