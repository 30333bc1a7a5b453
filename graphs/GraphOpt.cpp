/*
 * Fills its controls from the current settings once, in the constructor, and writes them back only
 * on OK. Grid lines and chart type go to the window's ChartState, the print type to the shared
 * ctx.t, and the draw mode to both. After Cancel the settings are unchanged but the controls are
 * not reset, so a later OK on the same dialog also stores what was left in them.
 */
#include "graphs/GraphOpt.h"

#include "graphs/graph_options.h"
#include "model/tables.h"
#include "program/DialogButtons.h"
#include "program/TitleWidth.h"
#include "program/context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kTwipsPerPixel = 15;

// The box gets an empty vertical layout, which the callers fill through layout(); without it their
// addWidget calls would have no layout to go to.
QGroupBox* Frame(const QString& caption, int index, QWidget* parent) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QStringLiteral("Frame3D1_%1").arg(index));
    new QVBoxLayout(f);
    return f;
}

}  // namespace

GraphOpt::GraphOpt(Context& ctx, ChartState& chart, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      chart_(chart),
      combo_(new QComboBox(this)) {
    setObjectName(QStringLiteral("GraphOpt"));
    setWindowTitle(QStringLiteral("Graph Options"));
    FitTitle(this);

    auto* label = new QLabel(QStringLiteral("&Graph Type:"), this);
    label->setObjectName(QStringLiteral("Label1_0"));
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setAccessibleName(QStringLiteral("Graph Type"));
    for (const ChartTypeRow& row : kChartTypeRows)
        combo_->addItem(QString::fromLatin1(row.text));
    combo_->setCurrentIndex(kFirstChartTypeRow);
    label->setBuddy(combo_);

    // The index is both the object name's suffix and the slot in option_: 0 and 1 are the print
    // type, 2 and 3 the file type. Radio buttons exclude one another within one parent, so the
    // frame has to be the parent to keep the two groups independent.
    auto make = [this](int index, const QString& caption, QGroupBox* frame) {
        auto* b = new QRadioButton(caption, frame);
        b->setObjectName(QStringLiteral("Option3D1_%1").arg(index));
        frame->layout()->addWidget(b);
        option_[static_cast<size_t>(index)] = b;
    };
    QGroupBox* print = Frame(QStringLiteral("Print Type"), 0, this);
    // A doubled ampersand shows as one; a single one marks the shortcut letter.
    make(0, QStringLiteral("&Black && White"), print);
    make(1, QStringLiteral("&Color"), print);
    QGroupBox* grid = Frame(QStringLiteral("Grid Lines"), 2, this);
    const std::array<QString, 2> gridCaptions{QStringLiteral("&Horizontal"), QStringLiteral("&Vertical")};
    for (int i = 0; i < 2; ++i) {
        auto* c = new QCheckBox(gridCaptions[static_cast<size_t>(i)], grid);
        c->setObjectName(QStringLiteral("Check3D1_%1").arg(i));
        grid->layout()->addWidget(c);
        check_[static_cast<size_t>(i)] = c;
    }
    QGroupBox* file = Frame(QStringLiteral("File Type"), 1, this);
    make(3, QStringLiteral("&Windows Metafile (*.WMF)"), file);
    make(2, QStringLiteral("Windows &Bitmap (*.BMP)"), file);

    // Any print type other than 0 selects colour, and any draw mode other than Metafile selects
    // the bitmap button.
    option_[ctx_.t.GraphPrintType == 0 ? 0 : 1]->setChecked(true);
    option_[ctx_.t.GraphDrawMode == DrawMode::Metafile ? 3 : 2]->setChecked(true);
    check_[0]->setChecked(HasHorizontalGrid(chart_.gridLines));
    check_[1]->setChecked(HasVerticalGrid(chart_.gridLines));

    auto* layout = new QGridLayout(this);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(label);
    typeRow->addWidget(combo_, 1);
    layout->addLayout(typeRow, 0, 0, 1, 2);
    layout->addWidget(print, 1, 0);
    layout->addWidget(grid, 1, 1);
    layout->addWidget(file, 2, 0, 1, 2);
    layout->addLayout(OkCancelButtons(this, [this](int i) { Command1_Click(i); }), 3, 0, 1, 2);
    // Keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    move(1875 / kTwipsPerPixel, 2190 / kTwipsPerPixel);
}

void GraphOpt::Command1_Click(int index) {
    hide();
    if (index == 0) {
        chart_.gridLines = GridLinesCode(check_[0]->isChecked(), check_[1]->isChecked());
        chart_.chartType = ChartTypeOfRow(combo_->currentIndex());
        ctx_.t.GraphPrintType = option_[0]->isChecked() ? 0 : 1;
        ctx_.t.GraphDrawMode = option_[3]->isChecked() ? DrawMode::Metafile : DrawMode::Bitmap;
        chart_.drawMode = ctx_.t.GraphDrawMode;
        accept();
        // Sent after the settings are stored, so that whoever redraws on it finds the new values.
        emit applied();
    } else {
        reject();
    }
}

}  // namespace qv
