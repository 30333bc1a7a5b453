/*
 * Builds the data sheet of one employee and carries its values between the widgets and the
 * caller's dialogs_. showSheet copies dialogs_.sheet into the boxes and options; OK copies them
 * back and calls SaveEmployeeDialog. Widgets and values are matched by index alone, so the order
 * of the field table and of the options must stay that of EmployeeSheet. dialogs_ is held by
 * reference and has to outlive the sheet.
 */
#include "people/EmpData.h"

#include "people/PeopleWidgets.h"
#include "people/PerAvail.h"
#include "people/TimeOff.h"
#include "people/WorkRule.h"
#include "people/employees.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/status_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// One box of the sheet. The caption is a plain character pointer so that the table can be
// constexpr, and its & marks the access key.
struct FieldDef {
    const char16_t* caption;
    int width;  // characters the field holds, which sizes its box
};

// Text1(i) in the frame Frame3D2(i), row by row.
constexpr std::array<FieldDef, 13> kFields{{
    {u"&Last Name", 20},
    {u"&First Name", 15},
    {u"&M.I.", 2},
    {u"&Soc. Sec. #", 11},
    {u"&Address", 40},
    {u"I. D. &#", 16},
    {u"&City", 22},
    {u"Stat&e", 2},
    {u"&Zip", 10},
    {u"Pho&ne", 14},
    {u"&Birth Date", 8},
    {u"&Hire Date", 8},
    {u"Wa&ge", 8},
}};
// Row r holds the fields from kRowStarts[r] up to, but not including, kRowStarts[r + 1]: row 1 is
// fields 4 and 5, row 3 is 10 to 12. The closing 13 is the number of fields, so a new field
// changes this table as well as kFields and text_.
constexpr std::array<int, 5> kRowStarts{0, 4, 6, 10, 13};

// The frame becomes the parent, and Qt makes radio buttons exclusive among those of one parent.
// Employee type and pay type can thus each have a choice of their own.
QRadioButton* Option(QGroupBox* frame, const QString& name, const QString& caption) {
    auto* b = new QRadioButton(caption, frame);
    b->setObjectName(name);
    return b;
}

}  // namespace

EmpData::EmpData(Context& ctx, EmployeeDialogs& dialogs, QWidget* parent)
    : QDialog(parent), ctx_(ctx), dialogs_(dialogs) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("EmpData"));
    setWindowTitle(QStringLiteral("Employee Data Sheet"));
    FitTitle(this);
    FixedDialog(this, false);

    auto* info = new QGroupBox(QStringLiteral("Employee Information"), this);
    info->setObjectName(QStringLiteral("Frame3D1"));
    auto* infoLayout = new QVBoxLayout(info);
    const QFontMetrics fm(font());
    for (size_t r = 0; r + 1 < kRowStarts.size(); ++r) {
        auto* row = new QHBoxLayout;
        for (int i = kRowStarts[r]; i < kRowStarts[r + 1]; ++i) {
            const FieldDef& def = kFields[static_cast<size_t>(i)];
            const QString caption = QString::fromUtf16(def.caption);
            auto* frame = new QGroupBox(caption, info);
            frame->setObjectName(QStringLiteral("Frame3D2_%1").arg(i));
            auto* box = new QLineEdit(frame);
            box->setObjectName(QStringLiteral("Text1_%1").arg(i));
            // Screen readers get the caption without its access key mark, "Last Name" for "&Last
            // Name".
            box->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
            // Two thirds of the width of an M for each character, plus 12 pixels, with at least 3
            // characters counted. If an M is 10 pixels wide, 20 characters give 133 + 12 = 145,
            // and the 2 of "M.I." count as 3 and give 20 + 12 = 32.
            box->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * std::max(def.width, 3) * 2 / 3 +
                                 12);
            auto* frameLayout = new QVBoxLayout(frame);
            frameLayout->setContentsMargins(4, 2, 4, 4);
            frameLayout->addWidget(box);
            // The field width is also the stretch factor, so spare room in a row is shared in
            // proportion: 40 parts to the address and 16 to its neighbour.
            row->addWidget(frame, def.width, Qt::AlignTop);
            text_[static_cast<size_t>(i)] = box;
        }
        // The last row has only three short fields and takes the two option frames at its right
        // end. Options 0 and 1 are the employee type, 2 to 4 the pay type.
        if (r == 3) {
            auto* type = new QGroupBox(QStringLiteral("Emp. Type"), info);
            type->setObjectName(QStringLiteral("Frame3D3"));
            options_[0] = Option(type, QStringLiteral("Option3D1_0"), QStringLiteral("Full T&ime"));
            options_[1] = Option(type, QStringLiteral("Option3D1_1"), QStringLiteral("Pa&rt Time"));
            auto* typeLayout = new QVBoxLayout(type);
            typeLayout->addWidget(options_[0]);
            typeLayout->addWidget(options_[1]);
            auto* pay = new QGroupBox(QStringLiteral("Pay Type"), info);
            pay->setObjectName(QStringLiteral("Frame3D4"));
            options_[2] = Option(pay, QStringLiteral("Option3D2_0"), QStringLiteral("Hourl&y"));
            options_[3] = Option(pay, QStringLiteral("Option3D2_1"), QStringLiteral("Salarie&d"));
            options_[4] = Option(pay, QStringLiteral("Option3D2_2"), QStringLiteral("C&ommission"));
            auto* payLayout = new QVBoxLayout(pay);
            for (size_t k = 2; k < 5; ++k)
                payLayout->addWidget(options_[k]);
            row->addWidget(type, 10);
            row->addWidget(pay, 10);
        }
        infoLayout->addLayout(row);
    }

    auto* rules = CommandButton(this, 3, QStringLiteral("Sched&uling Options..."));
    auto* avail = CommandButton(this, 4, QStringLiteral("&Permanent Availibility..."));
    // Alt+O is Commission's: a second O would only move the focus between them.
    auto* timeOff = CommandButton(this, 5, QStringLiteral("&Time Off..."));
    // Time off is kept by employee id, which a new employee has once saved.
    timeOff->setEnabled(!dialogs_.adding);
    auto* ok = CommandButton(this, 0, QStringLiteral("OK"));
    auto* cancel = CommandButton(this, 1, QStringLiteral("Cancel"));
    ok->setDefault(true);
    for (auto [button, index] : {std::pair{ok, 0}, std::pair{cancel, 1}, std::pair{rules, 3},
                                 std::pair{avail, 4}, std::pair{timeOff, 5}})
        connect(button, &QPushButton::clicked, this, [this, i = index] { Command1_Click(i); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(rules);
    buttons->addWidget(avail);
    buttons->addWidget(timeOff);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(buttons);

    // The tab order is a chain in which each call hangs one widget behind the one before, so
    // previous has to move along every time.
    QWidget* previous = text_[0];
    for (size_t i = 1; i < text_.size(); ++i) {
        setTabOrder(previous, text_[i]);
        previous = text_[i];
    }
    // Only the first button of each option group is put in the chain; the arrow keys move within a
    // group.
    for (QWidget* w :
         {static_cast<QWidget*>(options_[0]), static_cast<QWidget*>(options_[2]),
          static_cast<QWidget*>(rules), static_cast<QWidget*>(avail), static_cast<QWidget*>(timeOff),
          static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)}) {
        setTabOrder(previous, w);
        previous = w;
    }

    // The values go in last, since showSheet writes to all the boxes and options through their
    // arrays.
    showSheet(dialogs_.sheet);
    setMinimumSize(sizeHint());
}

EmpData::~EmpData() = default;

void EmpData::showSheet(const EmployeeSheet& sheet) {
    for (size_t i = 0; i < text_.size(); ++i)
        text_[i]->setText(sheet.text[i]);
    // A record may hold none of a group's options: show none chosen.
    for (size_t k = 0; k < options_.size(); ++k) {
        // While a group is exclusive, Qt ignores the unchecking of its checked button.
        // Exclusiveness is therefore off while the stored values are set, or an old choice could
        // not be cleared.
        options_[k]->setAutoExclusive(false);
        // Only kTrue counts as chosen. Any other stored value shows as not chosen, and OK then
        // puts kFalse in its place.
        options_[k]->setChecked(sheet.options[k] == kTrue);
    }
    // Exclusive again once all five are set, so that a choice by the user clears the others of its
    // group.
    for (QRadioButton* b : options_)
        b->setAutoExclusive(true);
}

void EmpData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    text_[0]->setFocus();
}

void EmpData::Command1_Click(int index) {
    switch (index) {
        case 0: {
            for (size_t i = 0; i < text_.size(); ++i)
                dialogs_.sheet.text[i] = text_[i]->text();
            for (size_t k = 0; k < options_.size(); ++k)
                dialogs_.sheet.options[k] = options_[k]->isChecked() ? kTrue : kFalse;
            // The sheet already holds the typed values when saving fails; the dialog stays open
            // with them, and OK reads the widgets afresh.
            if (Status saved = SaveEmployeeDialog(ctx_, dialogs_); !saved) {
                ShowError(ctx_.prompts, saved.error());
                return;
            }
            accept();
            break;
        }
        case 1:
            reject();
            break;
        case 3: {
            // Busy only while the dialog is being built: exec() returns when the user closes it,
            // and the status must not stay busy that long.
            ctx_.status.setBusy(true);
            WorkRule dialog(ctx_, this);
            ctx_.status.setBusy(false);
            dialog.exec();
            break;
        }
        case 4: {
            ctx_.status.setBusy(true);
            PerAvail dialog(ctx_, this);
            ctx_.status.setBusy(false);
            dialog.exec();
            break;
        }
        case 5:
            // The id is that of the loaded record; nothing typed in the boxes is looked at.
            ShowTimeOff(ctx_, dialogs_.loaded.empId, this);
            break;
        default:
            break;
    }
}

// Cancel, Esc and the window's close box all end here, so the cancelling is done once for each of
// them. EditEmp relies on it and simply returns when the sheet was not accepted. A successful OK
// goes through accept() and does not pass here.
void EmpData::reject() {
    CancelEmployeeDialog(ctx_, dialogs_);
    QDialog::reject();
}

}  // namespace qv
