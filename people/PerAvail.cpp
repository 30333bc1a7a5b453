/*
 * Loads the availability into the shared day rows and, on OK, reads them back and stores them;
 * Cancel drops the edits.
 */
#include "people/PerAvail.h"

#include "people/availability.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"

namespace qv {

PerAvail::PerAvail(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("PerAvail"));
    setWindowTitle(QStringLiteral("Permanent Availability"));
    FitTitle(this);
    Availability days{};
    // Fills days through the reference, so it must run before the rows are built from them.
    LoadPermanentAvailability(ctx_.t, days);
    rows_ = AvailabilityDialog(this, days, [this](int index) { Command1_Click(index); });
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
