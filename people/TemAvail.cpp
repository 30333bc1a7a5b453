/*
 * Lets the user edit one employee's week availability: the constructor loads a copy of the values
 * into the rows, and only OK hands them to SaveWeekAvailability, so Cancel drops them.
 */
#include "people/TemAvail.h"

#include "people/availability.h"
#include "program/HelpViewer.h"
#include "program/TitleWidth.h"
#include "program/context.h"
#include "program/prompts.h"

namespace qv {

TemAvail::TemAvail(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("TemAvail"));
    setWindowTitle(QStringLiteral("Temporary Availability"));
    FitTitle(this);
    Availability days{};
    LoadWeekAvailability(ctx_.t, days);
    rows_ = AvailabilityDialog(this, days, [this](int index) { Command1_Click(index); });
}

TemAvail::~TemAvail() = default;

void TemAvail::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // A failed save leaves the dialog open with the entries intact, so OK can be tried again.
    if (Status saved = SaveWeekAvailability(ctx_, rows_->value()); !saved) {
        ShowError(ctx_.prompts, saved.error());
        return;
    }
    accept();
}

}  // namespace qv
