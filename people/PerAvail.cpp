#include "people/PerAvail.h"

#include "people/availability.h"
#include "program/DialogButtons.h"
#include "program/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

PerAvail::PerAvail(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("PerAvail"));
    setWindowTitle(QStringLiteral("Permanent Availability"));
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
    LoadPermanentAvailability(ctx_.t, days);
    rows_->show(days);
    rows_->first()->setFocus();
    setFixedSize(sizeHint());
}

PerAvail::~PerAvail() = default;

void PerAvail::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    StorePermanentAvailability(ctx_.t, rows_->value());
    accept();
}

}  // namespace qv
