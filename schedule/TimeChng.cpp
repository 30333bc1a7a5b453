/*
 * Offers the start and end of the current cell's shift in two lists and hands the choice to edit_.
 * The edit begins when edit_ is constructed and is ended by one of two calls: edit_.accept on OK,
 * or edit_.cancel through reject(). The lists are not watched while the user chooses; their
 * indexes are read when OK is pressed.
 */
#include "schedule/TimeChng.h"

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
#include <QPushButton>

namespace qv {

namespace {

constexpr int kTwipsPerPixel = 15;

}  // namespace

TimeChng::TimeChng(Context& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      edit_(ctx),
      prompts_(ctx.prompts) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("TimeChng"));
    setWindowTitle(QStringLiteral("Change Times"));
    FitTitle(this);

    auto* fromLabel = new QLabel(QStringLiteral("From:"), this);
    fromLabel->setObjectName(QStringLiteral("Label1_0"));
    auto* toLabel = new QLabel(QStringLiteral("To:"), this);
    toLabel->setObjectName(QStringLiteral("Label1_1"));
    from_ = new QComboBox(this);
    from_->setObjectName(QStringLiteral("Combo1_0"));
    to_ = new QComboBox(this);
    to_->setObjectName(QStringLiteral("Combo1_1"));
    fromLabel->setBuddy(from_);
    toLabel->setBuddy(to_);
    // Both lists get the same texts in the same order, so an index means the same time in either,
    // and the indexes can go to edit_ as they are.
    for (const QString& text : TimeChange::ListTexts()) {
        from_->addItem(text);
        to_->addItem(text);
    }
    from_->setCurrentIndex(edit_.startIndex());
    to_->setCurrentIndex(edit_.endIndex());

    QHBoxLayout* buttons = OkCancelButtons(this, [this](int index) { Command1_Click(index); });

    auto* grid = new QGridLayout;
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(from_, 0, 1);
    grid->addWidget(toLabel, 1, 0);
    grid->addWidget(to_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(from_, to_);
    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("Command1_1"));
    setTabOrder(to_, ok);
    setTabOrder(ok, cancel);
    from_->setFocus();

    setFixedSize(sizeHint());
    // 3780 and 2550 twips give the position 252, 170.
    move(3780 / kTwipsPerPixel, 2550 / kTwipsPerPixel);
}

TimeChng::~TimeChng() = default;

void TimeChng::Command1_Click(int index) {
    if (index == 0) {
        // Checked before edit_ is touched: a refused pair leaves the edit pending and the dialog
        // open for another choice.
        if (const auto refusal = TimeChange::Refusal(from_->currentIndex(), to_->currentIndex())) {
            prompts_.messageBox(*refusal, Msg::Exclamation);
            to_->setFocus();
            return;
        }
        // The edit is completed before the dialog closes, so the caller finds the new shift when
        // it regains control.
        edit_.accept(from_->currentIndex(), to_->currentIndex());
        accept();
    } else {
        reject();
    }
}

// QDialog also comes here for Escape and for closing the window, so cancelling in this place
// covers those as well as the Cancel button. It runs before the base class hides the dialog and
// emits rejected.
void TimeChng::reject() {
    edit_.cancel();
    QDialog::reject();
}

}  // namespace qv
