/*
 * Edits one department's shift requirements in 21 text boxes, three shifts for each of seven days.
 * The constructor lays out the boxes and fills them from ReadShiftRequirements; OK gathers the
 * texts, has them checked and then saves them. One index, day * 3 + shift, links the boxes, the
 * values read and saved, and the position a failed check reports, so its order must stay the same
 * throughout.
 */
#include "people/Shiftreq.h"

#include "model/tables.h"
#include "people/PeopleWidgets.h"
#include "people/departments.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const std::array<QString, 7> kDays{QStringLiteral("&Sunday"),   QStringLiteral("&Monday"),
                                   QStringLiteral("&Tuesday"),  QStringLiteral("&Wednesday"),
                                   QStringLiteral("T&hursday"), QStringLiteral("&Friday"),
                                   QStringLiteral("S&aturday")};

}  // namespace

Shiftreq::Shiftreq(Context& ctx, int dept, QWidget* parent) : QDialog(parent), ctx_(ctx), dept_(dept) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("Shiftreq"));
    // The range test keeps a department number outside the table from reading past it; the title
    // then has no name.
    const QString name = dept >= 0 && static_cast<size_t>(dept) < ctx_.t.DeptNames.size()
                             ? ctx_.t.DeptNames[static_cast<size_t>(dept)]
                             : QString();
    setWindowTitle(QStringLiteral("Shift Requirements - ") + name);
    FitTitle(this);
    FixedDialog(this, true);

    // Four days in the upper row, three in the lower.
    auto* grid = new QGridLayout;
    for (int d = 0; d < 7; ++d) {
        auto* frame = new QGroupBox(kDays[static_cast<size_t>(d)], this);
        frame->setObjectName(QStringLiteral("Frame3D1_%1").arg(d));
        auto* form = new QFormLayout(frame);
        for (int s = 0; s < 3; ++s) {
            // Tuesday (d = 2), shift 2 (s = 1) gets 2 * 3 + 1 = 7.
            const int k = d * 3 + s;
            auto* label = new QLabel(QStringLiteral("Shift %1:").arg(s + 1), frame);
            label->setObjectName(QStringLiteral("Label1_%1").arg(k));
            auto* box = new QLineEdit(frame);
            box->setObjectName(QStringLiteral("Text1_%1").arg(k));
            box->setAccessibleName(QStringLiteral("%1 shift %2")
                                       .arg(QString(kDays[static_cast<size_t>(d)]).remove(u'&'))
                                       .arg(s + 1));
            box->setMaximumWidth(QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')) * 6 + 12);
            label->setBuddy(box);
            form->addRow(label, box);
            text_[static_cast<size_t>(k)] = box;
        }
        // Wednesday (d = 3) lands in row 0, column 3; Thursday (d = 4) starts row 1 at column 0.
        grid->addWidget(frame, d < 4 ? 0 : 1, d < 4 ? d : d - 4);
    }

    auto* buttons = OkCancelButtons(this, [this](int index) { Command1_Click(index); });
    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("Command1_1"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Tab follows the index, through a day's shifts and on to the next day; the last pair here is
    // 19 and 20.
    for (size_t k = 0; k + 1 < text_.size(); ++k)
        setTabOrder(text_[k], text_[k + 1]);
    setTabOrder(text_[20], ok);
    setTabOrder(ok, cancel);

    const std::array<QString, 21> values = ReadShiftRequirements(ctx_, dept_);
    for (size_t k = 0; k < text_.size(); ++k)
        text_[k]->setText(values[k]);
    text_[0]->setFocus();
    setFixedSize(sizeHint());
}

Shiftreq::~Shiftreq() = default;

void Shiftreq::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    std::array<QString, 21> values;
    for (size_t k = 0; k < text_.size(); ++k)
        values[k] = text_[k]->text();
    // A negative index means no problem. Otherwise it picks the box to correct, and nothing has
    // been saved yet.
    if (const RequirementProblem problem = CheckShiftRequirements(values); problem.index >= 0) {
        ShowError(ctx_.prompts, problem.error);
        QLineEdit* box = text_[static_cast<size_t>(problem.index)];
        box->setFocus();
        box->selectAll();
        return;
    }
    // A failed save points to no single box, so the error is shown and the window stays open with
    // the texts as typed.
    if (Status saved = SaveShiftRequirements(ctx_, dept_, values); !saved) {
        ShowError(ctx_.prompts, saved.error());
        return;
    }
    accept();
}

}  // namespace qv
