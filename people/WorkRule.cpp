/*
 * Edits the current employee's work rules: automatic scheduling, department and five limits. The
 * constructor builds the limit boxes from the kLimits table, then copies a WorkRules value into
 * the controls; OK gathers a new one from them and passes it to StoreWorkRules. The limits stay
 * text throughout, and turning them into numbers is left to that function.
 */
#include "people/WorkRule.h"

#include "model/tables.h"
#include "people/PeopleWidgets.h"
#include "people/availability.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

struct LimitDef {
    int label;  // Label1 index
    int text;   // Text1 index
    const char16_t* caption;
    int row;
    int column;  // minimums left, maximums right
};

// The order is a contract: entry i fills limits_[i] and rules.limits[i], which LoadWorkRules and
// StoreWorkRules match to minimum and maximum week hours, minimum and maximum day hours, then
// days. A reordering here would store values in the wrong fields.
constexpr std::array<LimitDef, 5> kLimits{{
    {0, 0, u"&Min. Hours per Week:", 0, 0},
    {1, 1, u"Ma&x. Hours per Week:", 0, 1},
    {2, 2, u"M&in. Hours per Day:", 1, 0},
    {3, 3, u"Max. Hou&rs per Day:", 1, 1},
    {4, 5, u"Max. &Days per Week:", 2, 1},
}};

}  // namespace

WorkRule::WorkRule(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("WorkRule"));
    setWindowTitle(QStringLiteral("Scheduling Options"));
    FitTitle(this);
    FixedDialog(this, true);

    check_ = new QCheckBox(QStringLiteral("&Automatic Scheduling"), this);
    check_->setObjectName(QStringLiteral("Check3D1_0"));
    auto* deptLabel = new QLabel(QStringLiteral("&Department:"), this);
    deptLabel->setObjectName(QStringLiteral("Label1_6"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setAccessibleName(QStringLiteral("Department"));
    // The entry's position is the department number, so names are added in table order with none
    // left out.
    for (int i = 0; i < std::min(ctx_.t.DeptCount, static_cast<int>(ctx_.t.DeptNames.size())); ++i)
        combo_->addItem(ctx_.t.DeptNames[static_cast<size_t>(i)]);
    deptLabel->setBuddy(combo_);

    auto* grid = new QGridLayout;
    grid->addWidget(check_, 0, 0, 1, 4);
    grid->addWidget(deptLabel, 1, 0);
    grid->addWidget(combo_, 1, 1, 1, 3);
    for (size_t i = 0; i < kLimits.size(); ++i) {
        const LimitDef& def = kLimits[i];
        const QString caption = QString::fromUtf16(def.caption);
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(def.label));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(def.text));
        // The accessible name drops the mnemonic mark and the final colon: "Ma&x. Hours per Week:"
        // becomes "Max. Hours per Week".
        box->setAccessibleName(QString(caption).remove(QLatin1Char('&')).chopped(1));
        label->setBuddy(box);
        // Rows 0 and 1 hold the check box and the department. Each limit takes two grid columns:
        // column 1 puts its label in 2 and its box in 3.
        grid->addWidget(label, 2 + def.row, def.column * 2, Qt::AlignRight);
        grid->addWidget(box, 2 + def.row, def.column * 2 + 1);
        limits_[i] = box;
    }

    auto* buttons = OkCancelButtons(
        this, [this](int index) { Command1_Click(index); }, QStringLiteral("&OK"));
    // The buttons are looked up by object name because the tab order below needs them.
    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("Command1_1"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(check_, combo_);
    setTabOrder(combo_, limits_[0]);
    for (size_t i = 0; i + 1 < limits_.size(); ++i)
        setTabOrder(limits_[i], limits_[i + 1]);
    setTabOrder(limits_[4], ok);
    setTabOrder(ok, cancel);

    WorkRules rules;
    LoadWorkRules(ctx_.t, rules);
    check_->setChecked(rules.autoSched != 0);
    // A department outside the list leaves nothing selected. The index is then -1, which
    // StoreWorkRules takes as "keep the department".
    combo_->setCurrentIndex(rules.dept >= 0 && rules.dept < combo_->count() ? rules.dept : -1);
    for (size_t i = 0; i < limits_.size(); ++i)
        limits_[i]->setText(rules.limits[i]);
    check_->setFocus();
    // Measured last, once all controls are in the layout.
    setFixedSize(sizeHint());
}

WorkRule::~WorkRule() = default;

void WorkRule::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    WorkRules rules;
    rules.dept = combo_->currentIndex();
    rules.autoSched = check_->isChecked() ? kTrue : kFalse;
    for (size_t i = 0; i < limits_.size(); ++i)
        rules.limits[i] = limits_[i]->text();
    StoreWorkRules(ctx_.t, rules);
    accept();
}

}  // namespace qv
