/*
 * Lays out the dialog for a department and a starting date and passes its clicks and keys to
 * info_, which holds the values. Typing travels from a box to info_ through setText; stepping
 * travels the other way, with info_ changing first and showField copying the result back. The
 * arrow buttons and the Up and Down keys step the field selected in info_, which follows the
 * focus. OK calls info_.accept(), and the dialog closes as accepted only once that reports no
 * problem.
 */
#include "schedule/SchdInfo.h"

#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr const char* kDateParts[] = {"month", "day", "year"};

// Auto-repeat makes a held arrow emit clicked again and again, and each click is one step of the
// date.
QToolButton* SpinArrow(QWidget* parent, Qt::ArrowType arrow, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    // The date box keeps the focus, and with it the field the arrows step.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(17, 11);
    return b;
}

}  // namespace

SchdInfo::SchdInfo(Context& ctx, QWidget* parent) : SchdInfo(ctx, QDate::currentDate(), parent) {}

SchdInfo::SchdInfo(Context& ctx, const QDate& today, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      info_(ctx, today) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("SchdInfo"));
    setWindowTitle(QStringLiteral("Schedule Information"));
    FitTitle(this);

    auto* deptLabel = new QLabel(QStringLiteral("Department:"), this);
    deptLabel->setObjectName(QStringLiteral("Label1_0"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->addItems(info_.departments());
    combo_->setCurrentIndex(info_.department());
    deptLabel->setBuddy(combo_);
    // Connected after the list is filled and its index set, so the set-up itself does not report a
    // department back to info_.
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int i) { info_.selectDepartment(i); });

    auto* dateLabel = new QLabel(QStringLiteral("Starting Date:"), this);
    dateLabel->setObjectName(QStringLiteral("Label1_1"));
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(2);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(info_.text(i), this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // One caption for three boxes: each says which part it holds.
        box->setAccessibleName(QStringLiteral("Starting date, ") + QLatin1String(kDateParts[i]));
        // 375 twips make 25 pixels, and 8 more give a box 33 pixels wide.
        box->setFixedWidth(375 / kTwipsPerPixel + 8);
        box->installEventFilter(this);
        // textChanged also fires for setText, so a value written by showField comes back to info_
        // as well; it is the text info_ already holds.
        connect(box, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { info_.setText(i, text); });
        text_[static_cast<size_t>(i)] = box;
        dateRow->addWidget(box);
    }
    dateLabel->setBuddy(text_[0]);

    auto* spin = new QWidget(this);
    spin->setObjectName(QStringLiteral("Spin1"));
    spin->setAccessibleName(QStringLiteral("Starting date, step the selected part"));
    auto* up = SpinArrow(spin, Qt::UpArrow, QStringLiteral("Spin1_Up"));
    auto* down = SpinArrow(spin, Qt::DownArrow, QStringLiteral("Spin1_Down"));
    up->setAccessibleName(QStringLiteral("Starting date, next value"));
    down->setAccessibleName(QStringLiteral("Starting date, previous value"));
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);
    connect(up, &QToolButton::clicked, this, &SchdInfo::Spin1_SpinUp);
    connect(down, &QToolButton::clicked, this, &SchdInfo::Spin1_SpinDown);
    dateRow->addWidget(spin);
    dateRow->addStretch();

    QHBoxLayout* buttons = OkCancelButtons(this, [this](int index) { Command1_Click(index); });

    auto* grid = new QGridLayout;
    grid->addWidget(deptLabel, 0, 0);
    grid->addWidget(combo_, 0, 1);
    grid->addWidget(dateLabel, 1, 0);
    grid->addLayout(dateRow, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(combo_, text_[0]);
    setTabOrder(text_[0], text_[1]);
    setTabOrder(text_[1], text_[2]);
    // OkCancelButtons made these under the dialog, so the lookup by object name has to come after
    // that call.
    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("Command1_1"));
    setTabOrder(text_[2], ok);
    setTabOrder(ok, cancel);
    combo_->setFocus();

    // The size is taken once the layouts are complete; a widget added later would not be counted
    // in it.
    setFixedSize(sizeHint());
    // 3435 and 2250 twips give the position 229, 150. An explicit move also keeps QDialog from
    // centring itself over its parent when it is shown.
    move(3435 / kTwipsPerPixel, 2250 / kTwipsPerPixel);
}

SchdInfo::~SchdInfo() = default;

// Sees the events of the date boxes before the boxes do. A focus event is noted and passed on; Up
// and Down are consumed by returning true.
bool SchdInfo::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 3; ++i) {
        if (watched != text_[static_cast<size_t>(i)])
            continue;
        if (event->type() == QEvent::FocusIn) {
            info_.selectField(i);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // Selected again before the step, so that the box which got the key is the one
                // that changes, whatever field info_ had selected.
                info_.selectField(i);
                key == Qt::Key_Up ? Spin1_SpinUp() : Spin1_SpinDown();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Writes only when the texts differ, because setText moves the cursor to the end and drops the
// selection and the undo history even for an equal text.
void SchdInfo::showField(int field) {
    QLineEdit* box = text_[static_cast<size_t>(field)];
    if (box->text() != info_.text(field))
        box->setText(info_.text(field));
}

// The step is made on info_'s selected field, and only that field's box is read again afterwards.
void SchdInfo::Spin1_SpinUp() {
    info_.spinUp();
    showField(info_.selectedField());
}

void SchdInfo::Spin1_SpinDown() {
    info_.spinDown();
    showField(info_.selectedField());
}

// Index 0 is OK; another index rejects and leaves info_ alone. A problem from info_.accept() keeps
// the dialog open with the field at fault focused.
void SchdInfo::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (auto problem = info_.accept()) {
        if (problem->sunday) {
            const int answer =
                ctx_.prompts.messageBox(problem->message + QStringLiteral("\rStart the week on that Sunday?"),
                                        Msg::YesNo | Msg::Question);
            if (answer == Msg::IdYes) {
                // The date must be set before the boxes are shown again. All three are refreshed
                // because a move to a Sunday can change every part: the one before Wednesday, 1
                // January 2025 is 29 December 2024.
                info_.setDate(*problem->sunday);
                for (int i = 0; i < 3; ++i)
                    showField(i);
                // The second try can fail for another reason. That problem replaces the first and
                // is reported below, without a second question about a Sunday.
                problem = info_.accept();
                if (!problem) {
                    accept();
                    return;
                }
            } else {
                // The question has already shown this message, so it is emptied to skip the box
                // below; the focus still goes to the field.
                problem->message.clear();
            }
        }
        if (!problem->message.isEmpty())
            ctx_.prompts.messageBox(problem->message, Msg::Exclamation);
        // Done explicitly because setFocus sends no FocusIn to a box that already has the focus,
        // and the arrows would then keep stepping another field.
        info_.selectField(problem->field);
        text_[static_cast<size_t>(problem->field)]->setFocus();
        text_[static_cast<size_t>(problem->field)]->selectAll();
        return;
    }
    accept();
}

}  // namespace qv
