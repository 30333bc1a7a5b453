/*
 * Asks for the expected sales of the open week, one amount for each of its seven days. The
 * constructor loads the stored texts before it builds the form, so a caller must ask ready()
 * before showing the dialog. OK passes the seven texts together to SaveWeekSales and closes when
 * that succeeds; a failure leaves the dialog open with what was typed, and Cancel leaves without
 * saving.
 */
#include "schedule/ExpSales.h"

#include "model/regional.h"
#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/HelpViewer.h"
#include "program/context.h"
#include "program/prompts.h"
#include "schedule/grid_build.h"
#include "schedule/sales.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

// Sunday first, each with a key of its own.
constexpr const char* kCaptions[] = {"&Sunday",   "&Monday", "&Tuesday", "&Wednesday",
                                     "T&hursday", "&Friday", "S&aturday"};

}  // namespace

ExpSales::ExpSales(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    AddHelpKey(this, ctx.t.HelpFile, kHelpTopic);
    setObjectName(QStringLiteral("ExpSales"));
    setWindowTitle(QStringLiteral("Expected Sales"));
    const Result<std::array<QString, 7>> texts = WeekSalesTexts(ctx_);
    // Returning here leaves a dialog with no layout, no buttons and null pointers in amounts_.
    // ready_ stays false, which is how the caller knows not to show it.
    if (!texts) {
        ShowError(ctx_.prompts, texts.error());
        return;
    }
    ready_ = true;
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Sales expected in %1, week beginning %2; leave a day empty when "
                                            "they are not known.")
                                 .arg(ctx_.t.deptName(ctx_.t.SchedDept), ctx_.t.WeekStart),
                             this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    const QDate sunday = WeekStartDate(ctx_.t.WeekStart);
    // One index serves throughout: d = 0 is Sunday, d = 6 the Saturday six days later, in texts,
    // in the object names and in amounts_.
    for (int d = 0; d < 7; ++d) {
        const QDate day = sunday.addDays(d);
        const QString name = QString::fromLatin1(kCaptions[static_cast<size_t>(d)]).remove(QLatin1Char('&'));
        auto* edit = new QLineEdit((*texts)[static_cast<size_t>(d)], this);
        edit->setObjectName(QStringLiteral("Amount_%1").arg(d));
        edit->setAccessibleName(
            QStringLiteral("Expected sales, %1 %2").arg(name, ctx_.regional.shortDate(day)));
        auto* label =
            new QLabel(QLatin1Char('&') + name + QLatin1Char(' ') + ctx_.regional.shortDate(day), this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        amounts_[static_cast<size_t>(d)] = edit;
    }
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, [this](int index) { Command1_Click(index); }));
}

ExpSales::~ExpSales() = default;

void ExpSales::Command1_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    std::array<QString, 7> texts;
    for (size_t d = 0; d < 7; ++d)
        texts[d] = amounts_[d]->text();
    // Stays -1 when the failure belongs to no single day. Otherwise it is the index of the day
    // refused, whose field is selected so that typing replaces the text.
    int bad = -1;
    if (const Status saved = SaveWeekSales(ctx_, texts, &bad); !saved) {
        ShowError(ctx_.prompts, saved.error());
        if (bad >= 0) {
            amounts_[static_cast<size_t>(bad)]->setFocus();
            amounts_[static_cast<size_t>(bad)]->selectAll();
        }
        return;
    }
    accept();
}

}  // namespace qv
