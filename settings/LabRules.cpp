/*
 * Shows the labour rules as check boxes with a value each, and writes them to the database on OK.
 * One table drives the loops that build, read and fill the controls, and the rule's enum number is
 * the index into the control arrays, so the loops stay in step. The constructor reads the stored
 * rules or keeps the error, which ShowLabourRules looks at before running the dialog. Controls
 * become rules in shown() and rules become controls in showRules(); the preset button chains the
 * two without saving.
 */
#include "settings/LabRules.h"

#include "model/format.h"
#include "program/context.h"
#include "program/database.h"
#include "program/prompts.h"
#include "settings/SettingsWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The caption carries its & shortcut and must end in a colon, since the accessible name is made by
// cutting off the last character. The name is the check box's object name, and with "Value" added
// the spin box's. The limits and suffix serve spin boxes only; the latest end has a fixed list
// instead.
struct RuleControl {
    Rule rule;
    const char* caption;
    const char* name;
    const char* suffix;
    double least;
    double most;
};

// The order here is the order of the rows and of the Tab key. The rules for everybody come first,
// with MaxDayHours last of them, because the tab chain moves on to the age box after that one.
constexpr RuleControl kControls[] = {
    {Rule::MinRest, "Minimum &rest between shifts:", "RestRule", " hours", 0.5, 24},
    {Rule::MaxDaysInRow, "Most &days in a row:", "DaysInRowRule", " days", 1, 99},
    {Rule::MaxDayHours, "Most &hours a day:", "DayHoursRule", " hours", 0.5, 24},
    {Rule::MinorSchoolDay, "Hours on a &school day:", "SchoolDayRule", " hours", 0.5, 24},
    {Rule::MinorSchoolWeek, "Hours in a school &week:", "SchoolWeekRule", " hours", 0.5, 168},
    {Rule::MinorLatestEnd, "&Latest end:", "LatestEndRule", "", 1, 48},
};

}  // namespace

LabRules::LabRules(Context& ctx, QWidget* parent) : QDialog(parent, SettingsDialogFlags()), ctx_(ctx) {
    MakeSettingsDialog(this, QStringLiteral("LabRules"), QStringLiteral("Labor Rules"));
    // A failure does not stop the constructor: the controls are still built, from the rules_ the
    // object started with, and the error waits in problem_. The database is closed again at the
    // end of this statement, not held while the dialog is open.
    if (auto db = OpenRulesDatabase(ctx)) {
        if (Result<LabourRules> read = ReadLabourRules(**db))
            rules_ = *read;
        else
            problem_ = read.error();
    } else {
        problem_ = db.error();
    }

    auto* everybody = new QGroupBox(QStringLiteral("Everybody"), this);
    everybody->setObjectName(QStringLiteral("EverybodyFrame"));
    auto* minors = new QGroupBox(QStringLiteral("Minors"), this);
    minors->setObjectName(QStringLiteral("MinorsFrame"));
    auto* everyGrid = new QGridLayout(everybody);
    auto* minorGrid = new QGridLayout(minors);

    auto* ageLabel = new QLabel(QStringLiteral("&Younger than:"), minors);
    age_ = new QComboBox(minors);
    age_->setObjectName(QStringLiteral("MinorAge"));
    age_->setAccessibleName(QStringLiteral("Minors are younger than, on the week's Sunday"));
    age_->addItem(QStringLiteral("16 on the week's Sunday"), 16);
    age_->addItem(QStringLiteral("18 on the week's Sunday"), 18);
    ageLabel->setBuddy(age_);
    minorGrid->addWidget(ageLabel, 0, 0);
    minorGrid->addWidget(age_, 0, 1);

    // Indexed by slot, 0 to 48. The latest-end list starts at slot 1, so each entry's index is one
    // less than its slot; the slot itself is kept as the item's data.
    const std::array<QString, 49> labels = SlotTexts();
    QWidget* previous = nullptr;
    for (const RuleControl& c : kControls) {
        const auto i = static_cast<size_t>(c.rule);
        // Relies on the enum's order: MinorSchoolDay and the rules after it go into the minors'
        // frame.
        const bool forMinors = c.rule >= Rule::MinorSchoolDay;
        QGroupBox* frame = forMinors ? minors : everybody;
        QGridLayout* grid = forMinors ? minorGrid : everyGrid;
        auto* check = new QCheckBox(QString::fromUtf8(c.caption), frame);
        check->setObjectName(QLatin1String(c.name));
        QWidget* value = nullptr;
        if (c.rule == Rule::MinorLatestEnd) {
            latestEnd_ = new QComboBox(frame);
            latestEnd_->setObjectName(QStringLiteral("LatestEndValue"));
            // End slots 1 to 48; the last is the midnight that ends the day.
            for (int slot = 1; slot <= 48; ++slot)
                latestEnd_->addItem(labels[static_cast<size_t>(slot)], slot);
            value = latestEnd_;
        } else {
            auto* spin = new QDoubleSpinBox(frame);
            spin->setObjectName(QLatin1String(c.name) + QStringLiteral("Value"));
            spin->setRange(c.least, c.most);
            // Days are whole numbers. Hours step by half, but one decimal is accepted, so a typed
            // 7.3 stays 7.3.
            const bool days = c.rule == Rule::MaxDaysInRow;
            spin->setDecimals(days ? 0 : 1);
            spin->setSingleStep(days ? 1 : 0.5);
            spin->setSuffix(QLatin1String(c.suffix));
            // Not set for MinorLatestEnd, so code that uses values_ has to branch on that rule
            // first.
            values_[i] = spin;
            value = spin;
        }
        // "Most &hours a day:" becomes "Most hours a day", without the shortcut mark and the
        // colon.
        QString name = QString::fromUtf8(c.caption).remove(u'&');
        name.chop(1);
        value->setAccessibleName(forMinors ? QStringLiteral("Minors: ") + name : name);
        check->setAccessibleName(value->accessibleName() + QStringLiteral(" on"));
        // Matches the check box, which starts unchecked. The toggled signal comes only on a
        // change, so for a rule that is off showRules would send none and the value would stay
        // enabled.
        value->setEnabled(false);
        connect(check, &QCheckBox::toggled, value, &QWidget::setEnabled);
        checks_[i] = check;
        const int row = grid->rowCount();
        grid->addWidget(check, row, 0);
        grid->addWidget(value, row, 1);
        if (previous)
            setTabOrder(previous, check);
        setTabOrder(check, value);
        previous = value;
        // The age box was made before the loop, so it is linked in by hand between the last value
        // for everybody and the first check box for minors.
        if (c.rule == Rule::MaxDayHours) {
            setTabOrder(value, age_);
            previous = age_;
        }
    }
    auto* note =
        new QLabel(QStringLiteral("School days are Monday to Friday. Each rule that is on is kept by "
                                  "Auto Schedule and Optimize Schedule, and a week that breaks one "
                                  "shows it in the Warnings panel."),
                   this);
    note->setObjectName(QStringLiteral("RulesNote"));
    note->setWordWrap(true);

    auto* preset = new QPushButton(QStringLiteral("&US Federal (14 and 15)"), minors);
    preset->setObjectName(QStringLiteral("UsFederalPreset"));
    preset->setToolTip(
        QStringLiteral("Under 16: 3 hours on a school day, 18 in a school week, until 7:00p."));
    // Push buttons in a dialog are auto-default, and Enter would press this one while it has the
    // focus. Turned off, Enter goes to OK.
    preset->setAutoDefault(false);
    minorGrid->addWidget(preset, minorGrid->rowCount(), 0, 1, 2);
    // Starts from what the controls show now, not from the stored rules, so edits not yet saved
    // are handed to the preset. The result only fills the controls; OK must still be pressed to
    // keep it.
    connect(preset, &QPushButton::clicked, this,
            [this] { showRules(LabourRules::UsFederalMinors(shown())); });

    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("RulesOK"));
    okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("RulesCancel"));
    connect(okButton, &QPushButton::clicked, this, &LabRules::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(previous, preset);
    setTabOrder(preset, okButton);
    setTabOrder(okButton, cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(everybody);
    layout->addWidget(minors);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // Comes after the connections above, so that checking a box here also enables its value.
    showRules(rules_);
    checks_[0]->setFocus();
}

LabRules::~LabRules() = default;

// Starts from a copy of rules_, so whatever has no control here is carried over unchanged. Values
// are read for rules that are off too, so a number is kept while its rule is switched off.
LabourRules LabRules::shown() const {
    LabourRules r = rules_;
    for (const RuleControl& c : kControls) {
        const auto i = static_cast<size_t>(c.rule);
        r.rules[i].on = checks_[i]->isChecked();
        r.rules[i].value =
            c.rule == Rule::MinorLatestEnd ? latestEnd_->currentData().toInt() : values_[i]->value();
    }
    r.minorAge = age_->currentData().toInt();
    return r;
}

void LabRules::showRules(const LabourRules& rules) {
    for (const RuleControl& c : kControls) {
        const auto i = static_cast<size_t>(c.rule);
        checks_[i]->setChecked(rules.rules[i].on);
        // Slot to list index: 38 selects index 37. A stored value outside the list is drawn to its
        // nearest end, 0 to the first entry and 60 to the last.
        if (c.rule == Rule::MinorLatestEnd)
            latestEnd_->setCurrentIndex(std::clamp(static_cast<int>(rules.rules[i].value), 1, 48) - 1);
        else
            values_[i]->setValue(rules.rules[i].value);
    }
    // Any age other than 18 shows as 16, and OK then writes 16.
    age_->setCurrentIndex(rules.minorAge == 18 ? 1 : 0);
}

// Checks, writes, and only then takes over the rules and closes. After a refused check or a failed
// write the dialog stays open with the edits in place and rules_ as it was.
void LabRules::ok() {
    const LabourRules rules = shown();
    // A week's limit below a day's leaves a minor no school day at its limit.
    if (rules.on(Rule::MinorSchoolDay) && rules.on(Rule::MinorSchoolWeek) &&
        rules[Rule::MinorSchoolWeek].value < rules[Rule::MinorSchoolDay].value) {
        ctx_.prompts.messageBox(QStringLiteral("The hours in a school week must be at least the hours on a "
                                               "school day."),
                                Msg::OkOnly | Msg::Exclamation);
        return;
    }
    // The database is opened anew for the write, and the lambda closes it before a message box can
    // appear.
    Status written = [&]() -> Status {
        Result<std::unique_ptr<Database>> db = OpenRulesDatabase(ctx_);
        if (!db)
            return db.error();
        return WriteLabourRules(**db, rules);
    }();
    if (!written) {
        ctx_.prompts.messageBox(written.error().message(), Msg::OkOnly | Msg::Exclamation);
        return;
    }
    rules_ = rules;
    accept();
}

// After a failed read the dialog is built but never run, so its starting values cannot be saved
// over rules that could not be read. True means that the rules were written.
bool ShowLabourRules(Context& ctx, QWidget* parent) {
    LabRules dialog(ctx, parent);
    if (const auto& problem = dialog.problem()) {
        ctx.prompts.messageBox(problem->message(), Msg::OkOnly | Msg::Exclamation);
        return false;
    }
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qv
