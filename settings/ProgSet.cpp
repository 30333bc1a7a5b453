/*
 * Builds and runs the modal dialog that edits program settings: the constructor creates the
 * controls, loads the settings, fills the controls and then connects the handlers. Choosing a day
 * hands the six list positions on screen to settings_ and shows the ones it returns. OK passes the
 * time limit and the lists to settings_ and stores the labour budget choice separately, both
 * writes under one data lock, and a failure leaves the dialog open. ShowProgramSettings looks at
 * the load result before it lets the dialog run.
 */
#include "settings/ProgSet.h"

#include "model/tables.h"
#include "program/HelpViewer.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/optimize_setting.h"
#include "program/prompts.h"
#include "schedule/sales.h"
#include "settings/LabRules.h"
#include "settings/SetPas.h"
#include "settings/SettingsWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv {

namespace {

// Access keys that do not clash with one another, the password frame or the
// time limit (L).
const char* const kDays[] = {"S&unday",   "&Monday", "&Tuesday", "&Wednesday",
                             "T&hursday", "&Friday", "S&aturday"};

}  // namespace

// The controls are created with a parent widget, so Qt deletes them with the dialog and the raw
// pointers kept in the members own nothing.
ProgSet::ProgSet(Context& ctx, QWidget* parent)
    : QDialog(parent, SettingsDialogFlags()), ctx_(ctx), settings_(ctx.t, ctx.settings, ctx.writeSteps) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    MakeSettingsDialog(this, QStringLiteral("ProgSet"), QStringLiteral("Program Settings"));

    auto* password = new QGroupBox(QStringLiteral("Password"), this);
    password->setObjectName(QStringLiteral("Frame3D1"));
    check_ = new QCheckBox(QStringLiteral("Password &Protect"), password);
    check_->setObjectName(QStringLiteral("Check3D1"));
    setPassword_ = new QPushButton(QStringLiteral("&Set Password..."), password);
    setPassword_->setObjectName(QStringLiteral("Command1_0"));
    setPassword_->setEnabled(false);
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter with the
    // focus here would press this button instead of OK. The Labor Rules button is set the same
    // way.
    setPassword_->setAutoDefault(false);
    auto* passwordRow = new QHBoxLayout(password);
    passwordRow->addWidget(check_);
    passwordRow->addStretch();
    passwordRow->addWidget(setPassword_);

    auto* shiftTimes = new QGroupBox(QStringLiteral("Shift Times"), this);
    shiftTimes->setObjectName(QStringLiteral("Frame3D2"));
    auto* dayColumn = new QVBoxLayout;
    for (int d = 0; d < 7; ++d) {
        auto* option = new QRadioButton(QString::fromLatin1(kDays[d]), shiftTimes);
        option->setObjectName(QStringLiteral("Option3D1_%1").arg(d));
        dayColumn->addWidget(option);
        // The position is the day number used throughout, 0 for Sunday to 6 for Saturday, and
        // matches the order of kDays.
        days_[static_cast<size_t>(d)] = option;
    }
    dayColumn->addStretch();
    auto* shiftColumn = new QVBoxLayout;
    const auto texts = ProgramSettings::ListTexts();
    for (int s = 0; s < 3; ++s) {
        auto* frame = new QGroupBox(QStringLiteral("Shift %1:").arg(s + 1), shiftTimes);
        frame->setObjectName(QStringLiteral("Frame3D3_%1").arg(s));
        auto* grid = new QGridLayout(frame);
        for (int j = 0; j < 2; ++j) {
            // Lists run start, end, start, end through the shifts: the end of shift 2 has s = 1
            // and j = 1, so it is list 3. shown() and showLists() rely on this order.
            const int i = 2 * s + j;
            auto* label = new QLabel(j == 0 ? QStringLiteral("Start:") : QStringLiteral("End:"), frame);
            label->setObjectName(QStringLiteral("Label2_%1").arg(i));
            auto* list = new QComboBox(frame);
            list->setObjectName(QStringLiteral("Combo1_%1").arg(i));
            list->setAccessibleName(QStringLiteral("Shift %1 %2")
                                        .arg(s + 1)
                                        .arg(j == 0 ? QStringLiteral("start") : QStringLiteral("end")));
            // Every list gets the same texts in the same order, because a time is handled by its
            // position in the list and not by its text.
            for (const QString& text : texts)
                list->addItem(text);
            label->setBuddy(list);
            // A label takes column 2j and its list the next one: the start fills columns 0 and 1,
            // the end 2 and 3.
            grid->addWidget(label, 0, 2 * j);
            grid->addWidget(list, 0, 2 * j + 1);
            lists_[static_cast<size_t>(i)] = list;
        }
        shiftColumn->addWidget(frame);
    }
    // The two columns were made without a parent; adding them to this layout gives them their
    // owner. The stretch of 1 lets the shifts take the spare width.
    auto* shiftRow = new QHBoxLayout(shiftTimes);
    shiftRow->addLayout(dayColumn);
    shiftRow->addLayout(shiftColumn, 1);

    auto* optimize = new QGroupBox(QStringLiteral("Optimize Schedule"), this);
    optimize->setObjectName(QStringLiteral("OptimizeFrame"));
    auto* secondsLabel = new QLabel(QStringLiteral("Time &Limit:"), optimize);
    secondsLabel->setObjectName(QStringLiteral("OptimizeSecondsLabel"));
    seconds_ = new QSpinBox(optimize);
    seconds_->setObjectName(QStringLiteral("OptimizeSeconds"));
    // The spin box keeps its value inside this range, whether typed or set by the load, so OK can
    // pass value() on without a check of its own.
    seconds_->setRange(kOptimizeSecondsLeast, kOptimizeSecondsMost);
    seconds_->setSuffix(QStringLiteral(" s"));
    seconds_->setAccessibleName(QStringLiteral("Optimize Schedule time limit in seconds"));
    seconds_->setToolTip(QStringLiteral("How long Optimize Schedule looks for a better week before it keeps "
                                        "the best one found, from %1 to %2 seconds.")
                             .arg(kOptimizeSecondsLeast)
                             .arg(kOptimizeSecondsMost));
    // The buddy makes the label's access key, Alt+L, move the focus to the spin box, which has no
    // caption of its own to carry a key.
    secondsLabel->setBuddy(seconds_);
    labourBudget_ = new QCheckBox(QStringLiteral("Labour tar&get as the budget"), optimize);
    labourBudget_->setObjectName(QStringLiteral("OptimizeLabourBudget"));
    labourBudget_->setToolTip(
        QStringLiteral("Optimize Schedule keeps the week's pay within the department's target labour "
                       "percentage of the sales expected on the days whose sales are known."));
    auto* secondsRow = new QHBoxLayout(optimize);
    secondsRow->addWidget(secondsLabel);
    secondsRow->addWidget(seconds_);
    secondsRow->addSpacing(12);
    secondsRow->addWidget(labourBudget_);
    secondsRow->addStretch();

    auto* rules = new QGroupBox(QStringLiteral("Labor Rules"), this);
    rules->setObjectName(QStringLiteral("LabourRulesFrame"));
    auto* rulesButton = new QPushButton(QStringLiteral("La&bor Rules..."), rules);
    rulesButton->setObjectName(QStringLiteral("LabourRulesButton"));
    rulesButton->setAutoDefault(false);
    rulesButton->setToolTip(
        QStringLiteral("Rest between shifts, days in a row, hours a day and the limits of "
                       "minors, each off until set."));
    auto* rulesRow = new QHBoxLayout(rules);
    rulesRow->addWidget(rulesButton);
    rulesRow->addStretch();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1_1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1_2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(password);
    layout->addWidget(shiftTimes);
    layout->addWidget(optimize);
    layout->addWidget(rules);
    layout->addLayout(buttons);

    // The load: settings first, then the controls, then the handlers, so
    // that filling the controls stores nothing.
    loaded_ = settings_.load();
    check_->setChecked(settings_.protect());
    setPassword_->setEnabled(settings_.protect());
    // The day handler is not connected yet, so checking Sunday does not fill the lists; the next
    // line has to ask for day 0 itself.
    days_[0]->setChecked(true);
    showLists(settings_.LoadDayShiftTimes(0));
    seconds_->setValue(settings_.optimizeSeconds());
    // This choice is read through the context and not through settings_, which is why
    // Command1_Click also stores it in a step of its own.
    labourBudget_->setChecked(UsesLabourBudget(ctx_));

    connect(check_, &QCheckBox::toggled, this, &ProgSet::Check3D1_Click);
    connect(setPassword_, &QPushButton::clicked, this, [this] { SetPasswordDialog(ctx_, this); });
    // Going from Sunday to Monday fires toggled twice, off for Sunday and on for Monday. Only the
    // "on" signal may act, or one switch would call chooseDay() for both days.
    for (int d = 0; d < 7; ++d)
        connect(days_[static_cast<size_t>(d)], &QRadioButton::toggled, this, [this, d](bool on) {
            if (on)
                Option3D1_Click(d);
        });
    connect(rulesButton, &QPushButton::clicked, this, [this] { ShowLabourRules(ctx_, this); });
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { Command1_Click(2); });

    setTabOrder(check_, setPassword_);
    setTabOrder(setPassword_, days_[0]);
    // previous moves along with the loop, so each list follows the one before it in the tab order,
    // beginning after Saturday's button and ending at the time limit.
    QWidget* previous = days_[6];
    for (QComboBox* list : lists_) {
        setTabOrder(previous, list);
        previous = list;
    }
    setTabOrder(previous, seconds_);
    setTabOrder(seconds_, rulesButton);
    setTabOrder(rulesButton, ok);
    setTabOrder(ok, cancel);
    days_[0]->setFocus();
    // Comes after all controls are laid out and filled, since the size hint depends on their
    // contents, such as the widest time in the lists.
    setFixedSize(sizeHint());
}

ProgSet::~ProgSet() = default;

// Gives list positions, not times; a list with nothing selected gives -1.
ProgramSettings::Lists ProgSet::shown() const {
    ProgramSettings::Lists lists{};
    for (size_t i = 0; i < lists.size(); ++i)
        lists[i] = lists_[i]->currentIndex();
    return lists;
}

// The reverse of shown(): a position of -1 leaves that list with no selection.
void ProgSet::showLists(const ProgramSettings::Lists& lists) {
    for (size_t i = 0; i < lists.size(); ++i)
        lists_[i]->setCurrentIndex(lists[i]);
}

// settings_ learns of the change at each click, not at OK, and the button for setting a password
// follows the check box.
void ProgSet::Check3D1_Click(bool checked) {
    settings_.setProtect(checked);
    setPassword_->setEnabled(checked);
}

// The lists still show the day being left when shown() reads them, so they must be read before
// showLists() overwrites them. From Sunday to Monday, chooseDay() gets 1 together with Sunday's
// six positions.
void ProgSet::Option3D1_Click(int day) {
    showLists(settings_.chooseDay(day, shown()));
}

// Index 1 is OK; any other index closes the dialog without passing on the time limit, the lists or
// the budget choice.
void ProgSet::Command1_Click(int index) {
    if (index != 1) {
        reject();
        return;
    }
    // Handed over before accept() so that settings_ already has the new limit when it runs.
    settings_.setOptimizeSeconds(seconds_->value());
    // The hold lasts to the end of the function, so it covers the budget write below as well as
    // accept().
    const DataLockHold hold(ctx_.lock, ctx_.t);
    // Without the hold accept() is not called at all, and the hold's own status supplies the
    // message. Either failure returns with the dialog open and the entries still in it.
    if (Status saved = hold ? settings_.accept(shown()) : hold.status(); !saved) {
        ShowError(ctx_.prompts, saved.error());
        return;
    }
    // Written only when the box differs from what is stored. By this point accept() has succeeded,
    // so a failure here leaves those settings accepted and the dialog open; another OK goes
    // through both steps again.
    if (labourBudget_->isChecked() != UsesLabourBudget(ctx_)) {
        if (Status kept = SetUsesLabourBudget(ctx_, labourBudget_->isChecked()); !kept) {
            ShowError(ctx_.prompts, kept.error());
            return;
        }
    }
    accept();
}

// The constructor has already tried the load, so a failed one is reported here and the dialog is
// never shown.
void ShowProgramSettings(Context& ctx, QWidget* parent) {
    ProgSet dialog(ctx, parent);
    if (!dialog.loaded()) {
        ShowError(ctx.prompts, dialog.loaded().error());
        return;
    }
    // Damaged settings, unlike a failed load, only bring up a message; the dialog opens
    // afterwards.
    if (const auto& damaged = dialog.settings().damaged())
        ShowError(ctx.prompts, *damaged);
    dialog.exec();
}

}  // namespace qv
