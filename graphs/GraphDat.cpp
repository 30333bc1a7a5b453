/*
 * Lists the graph kinds and hands the chosen row back through ctx.t.GraphDataChoice, which the
 * graph window reads once exec has returned. Each showing refills the list with nothing selected.
 * OK stores the row and accepts; leaving without a choice goes through reject, which stores -1.
 */
#include "graphs/GraphDat.h"

#include "graphs/graph_options.h"
#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/TitleWidth.h"
#include "program/context.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qv {

GraphDat::GraphDat(Context& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("GraphDat"));
    setWindowTitle(QStringLiteral("Data Type"));
    FitTitle(this);
    auto* label = new QLabel(QStringLiteral("Data Type:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setBuddy(list_);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setAccessibleName(QStringLiteral("Data Type"));
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(0); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addLayout(OkCancelButtons(this, [this](int i) { Command1_Click(i); }));
    resize(sizeHint().width(), 230);
    move(3990 / 15, 2640 / 15);
}

void GraphDat::showEvent(QShowEvent* event) {
    list_->clear();
    list_->addItems(GraphDataRows(ctx_));
    // With no row selected, pressing OK straight away stores -1, the same as Cancel.
    list_->setCurrentRow(-1);
    list_->setFocus();
    QDialog::showEvent(event);
}

void GraphDat::Command1_Click(int index) {
    if (index == 0) {
        // The selection is read, not the current row, because a list can have a current row that
        // is not selected.
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        ctx_.t.GraphDataChoice = selected.isEmpty() ? -1 : list_->row(selected.front());
        accept();
    } else {
        reject();
    }
}

void GraphDat::reject() {
    ctx_.t.GraphDataChoice = -1;
    QDialog::reject();
}

}  // namespace qv
