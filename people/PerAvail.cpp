#include "people/PerAvail.h"

#include "people/availability.h"
#include "program/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

PerAvail::PerAvail(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("PerAvail"));
    setWindowTitle(QStringLiteral("Permanent Availability"));
    GreyDialog(this, true);

    auto* grid = new QGridLayout;
    rows_ = std::make_unique<AvailabilityRows>(this, grid);
    auto* ok = CommandButton(this, 0, QStringLiteral("&OK"));
    auto* cancel = CommandButton(this, 1, QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(cancel, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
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
