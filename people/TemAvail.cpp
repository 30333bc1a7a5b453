#include "people/TemAvail.h"

#include "people/availability.h"
#include "program/DialogButtons.h"
#include "program/context.h"
#include "program/prompts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TemAvail::TemAvail(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TemAvail"));
    setWindowTitle(QStringLiteral("Temporary Availability"));
    FixedDialog(this, true);

    auto* grid = new QGridLayout;
    rows_ = std::make_unique<AvailabilityRows>(this, grid);
    auto* buttons = OkCancelButtons(
        this, [this](int index) { Command1_Click(index); }, QStringLiteral("&OK"));
    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("Command1_1"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setTabOrder(rows_->last(), ok);
    setTabOrder(ok, cancel);

    Availability days{};
    LoadWeekAvailability(ctx_.t, days);
    rows_->show(days);
    rows_->first()->setFocus();
    setFixedSize(sizeHint());
}

TemAvail::~TemAvail() = default;

void TemAvail::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (Status saved = SaveWeekAvailability(ctx_, rows_->value()); !saved) {
        ShowProblem(ctx_.prompts, saved.error());
        return;
    }
    accept();
}

}  // namespace qv
