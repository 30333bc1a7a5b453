/*
 * Shows the employee defaults and saves them on OK. The constructor builds the controls, reads the
 * defaults into a local EmployeeDefaults and fills the controls from it. OK works the other way:
 * it takes a copy of ctx_.t.EmpDefaults, writes the contents of the controls over it and passes it
 * to SaveEmployeeDefaults. Captions, controls and values share one index, so their orders must
 * stay the same.
 */
#include "people/EmpDef.h"

#include "model/tables.h"
#include "people/PeopleWidgets.h"
#include "people/employees.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Every control has an access key of its own; the captions' words stay.
const std::array<QString, 6> kLabels{QStringLiteral("&Wage:"),
                                     QStringLiteral("Mi&n. Hours/Week:"),
                                     QStringLiteral("Ma&x. Hours/Week:"),
                                     QStringLiteral("Min. Ho&urs/Day:"),
                                     QStringLiteral("Max. Hours/Da&y:"),
                                     QStringLiteral("Max. &Days/Week:")};
// The first two are the employee type and the last three the pay type; the constructor divides
// them at index 2.
const std::array<QString, 5> kOptions{QStringLiteral("&Full Time"), QStringLiteral("Pa&rt Time"),
                                      QStringLiteral("&Hourly"), QStringLiteral("&Salaried"),
                                      QStringLiteral("&Commission")};

// Works on its own copy of the caption, so the table above keeps its access key marks.
QString Plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

}  // namespace

EmpDef::EmpDef(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("EmpDef"));
    setWindowTitle(QStringLiteral("Employee Defaults"));
    FitTitle(this);
    FixedDialog(this, true);

    auto* grid = new QGridLayout;
    for (size_t i = 0; i < text_.size(); ++i) {
        auto* label = new QLabel(kLabels[i], this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // The mark and then the closing colon are taken off: "Mi&n. Hours/Week:" becomes "Min.
        // Hours/Week". Each caption in kLabels has to end in a colon, or this would cut off a
        // letter.
        box->setAccessibleName(Plain(kLabels[i]).chopped(1));
        // The access key of a label moves the focus to its buddy, as a line edit has no caption to
        // carry a key.
        label->setBuddy(box);
        grid->addWidget(label, static_cast<int>(i), 0, Qt::AlignRight);
        grid->addWidget(box, static_cast<int>(i), 1);
        text_[i] = box;
    }
    auto* deptLabel = new QLabel(QStringLiteral("&Primary Department:"), this);
    deptLabel->setObjectName(QStringLiteral("Label1_6"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setAccessibleName(QStringLiteral("Primary Department"));
    // The department names in department order.
    for (int i = 0; i < std::min(ctx_.t.DeptCount, static_cast<int>(ctx_.t.DeptNames.size())); ++i)
        combo_->addItem(ctx_.t.DeptNames[static_cast<size_t>(i)]);
    deptLabel->setBuddy(combo_);
    // Row 6 comes right after the text rows 0 to 5; another text field would need this row and the
    // label's number moved on.
    grid->addWidget(deptLabel, 6, 0, Qt::AlignRight);
    grid->addWidget(combo_, 6, 1);

    auto* type = new QGroupBox(QStringLiteral("Employee Type"), this);
    type->setObjectName(QStringLiteral("Frame3D1_0"));
    auto* pay = new QGroupBox(QStringLiteral("Pay Type"), this);
    pay->setObjectName(QStringLiteral("Frame3D1_1"));
    auto* typeLayout = new QVBoxLayout(type);
    auto* payLayout = new QVBoxLayout(pay);
    for (size_t k = 0; k < options_.size(); ++k) {
        // The frame is the parent of its buttons, which keeps a choice of pay type from clearing
        // the employee type.
        QGroupBox* frame = k < 2 ? type : pay;
        auto* b = new QRadioButton(kOptions[k], frame);
        b->setObjectName(QStringLiteral("Option3D1_%1").arg(k));
        (k < 2 ? typeLayout : payLayout)->addWidget(b);
        options_[k] = b;
    }
    auto* frames = new QHBoxLayout;
    frames->addWidget(type);
    frames->addWidget(pay);

    auto* buttons = OkCancelButtons(
        this, [this](int index) { Command1_Click(index); }, QStringLiteral("&OK"));
    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("Command1_1"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(frames);
    layout->addLayout(buttons);

    QWidget* previous = text_[0];
    // The order follows the screen from top to bottom. Each option group is entered at its first
    // button and walked with the arrow keys.
    for (QWidget* w :
         {static_cast<QWidget*>(text_[1]), static_cast<QWidget*>(text_[2]), static_cast<QWidget*>(text_[3]),
          static_cast<QWidget*>(text_[4]), static_cast<QWidget*>(text_[5]), static_cast<QWidget*>(combo_),
          static_cast<QWidget*>(options_[0]), static_cast<QWidget*>(options_[2]), static_cast<QWidget*>(ok),
          static_cast<QWidget*>(cancel)}) {
        setTabOrder(previous, w);
        previous = w;
    }

    EmployeeDefaults shown;
    // The result is kept and looked at only after the controls are filled, so the dialog shows
    // whatever shown holds even when loading fails.
    const Status loaded = LoadEmployeeDefaults(ctx_.t, shown);
    for (size_t i = 0; i < text_.size(); ++i)
        text_[i]->setText(shown.texts[i]);
    // A stored department outside the list selects nothing: with 4 departments, 0 to 3 are
    // selected, while 4 or -1 leave the box blank.
    combo_->setCurrentIndex(shown.dept >= 0 && shown.dept < combo_->count() ? shown.dept : -1);
    for (size_t k = 0; k < options_.size(); ++k) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the groups are
        // opened while the stored options are set. Defaults with no option chosen then show none.
        options_[k]->setAutoExclusive(false);
        options_[k]->setChecked(shown.options[k] == kTrue);
    }
    for (QRadioButton* b : options_)
        b->setAutoExclusive(true);
    if (!loaded)
        ShowError(ctx_.prompts, loaded.error());
    text_[0]->setFocus();
    setFixedSize(sizeHint());
}

EmpDef::~EmpDef() = default;

void EmpDef::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // Starting from the present defaults keeps whatever the dialog does not set, such as the
    // department when the box is blank.
    EmployeeDefaults values = ctx_.t.EmpDefaults;
    for (size_t i = 0; i < text_.size(); ++i)
        values.texts[i] = text_[i]->text();
    // A list without a selection keeps the department it had.
    if (combo_->currentIndex() >= 0)
        values.dept = static_cast<std::int16_t>(combo_->currentIndex());
    for (size_t k = 0; k < options_.size(); ++k)
        values.options[k] = options_[k]->isChecked() ? kTrue : kFalse;
    // The new values go in as one set. If saving fails, the dialog stays open with the entries in
    // place, and OK can be pressed again.
    if (Status saved = SaveEmployeeDefaults(ctx_, values); !saved) {
        ShowError(ctx_.prompts, saved.error());
        return;
    }
    accept();
}

}  // namespace qv
