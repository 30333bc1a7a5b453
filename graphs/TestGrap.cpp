/*
 * Holds one chart, data_ and state_, and sends it through the same drawing calls to the window,
 * the clipboard, the printer or a file. GraphView refers to those two members instead of copying
 * them, so whoever changes them has to call update() to get a repaint. ShowGraph builds the data
 * for a kind and passes it to ShowChart, which replaces the chart and brings the window up. After
 * a dialog closes, comeForward puts the window back on top.
 */
#include "graphs/TestGrap.h"

#include "graphs/GraphDat.h"
#include "graphs/GraphOpt.h"
#include "graphs/WmfCanvas.h"
#include "model/regional.h"
#include "model/save_file.h"
#include "model/tables.h"
#include "program/HelpViewer.h"
#include "program/context.h"
#include "program/prompts.h"
#include "reports/QtPrinter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>

namespace qv {

namespace {

constexpr int kTwipsPerPixel = 15;
// Pictures are never drawn smaller than this, also from a tiny window.
constexpr QSize kMinPicture(320, 240);

}  // namespace

// data and state are kept as references and read at each paint, so they have to exist for as long
// as the view paints. The decimal sign is a copy taken once.
GraphView::GraphView(const ChartData& data, const ChartState& state, QString decimalPoint, QWidget* parent)
    : QWidget(parent), data_(data), state_(state), decimalPoint_(std::move(decimalPoint)) {
    setObjectName(QStringLiteral("Graph1"));
    setAccessibleName(QStringLiteral("Graph"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 90);
}

// The window shows the chart in colour even when black and white is set, as that setting is for
// print.
void GraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PainterCanvas canvas(painter);
    DrawChart(canvas, QRectF(rect()), data_,
              ChartLook{.chartType = state_.chartType,
                        .gridLines = state_.gridLines,
                        .mono = false,
                        .decimalPoint = decimalPoint_});
}

// A plain window with a parent is no transient window for the X window
// manager, which then raises the main window over it; a dialog's type is,
// and the hints give it back a window's buttons.
TestGrap::TestGrap(Context& ctx, QtPrinter* printer, QWidget* parent)
    : QMainWindow(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ctx_(ctx),
      graph_(new GraphView(data_, state_, ctx.regional.numberLocale().decimalPoint(), this)),
      ownPrinter_(printer ? nullptr : std::make_unique<QtPrinter>(this)),
      printer_(printer ? printer : ownPrinter_.get()) {
    // A function instead of a fixed topic: kind_ is still -1 here and changes with each chart
    // shown.
    AddHelpKey(this, ctx.t.HelpFile, [this] { return GraphHelpTopic(kind_); });
    setObjectName(QStringLiteral("TestGrap"));
    setWindowTitle(QStringLiteral("Graph"));
    // Closing frees the window, so it has to be created with new, and a plain pointer to it is
    // invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(graph_);
    setAccessibleName(QStringLiteral("Graph"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto item = [this](QMenu* menu, const QString& caption, const char* name, void (TestGrap::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item(file, QStringLiteral("&Save As..."), "mnuSaveAs", &TestGrap::SaveGraphAs);
    item(file, QStringLiteral("&Copy"), "mnuCopy", &TestGrap::CopyGraph);
    item(file, QStringLiteral("&Print..."), "mnuPrint", &TestGrap::PrintGraph);
    file->addSeparator();
    item(file, QStringLiteral("&Exit"), "mnuExit", &TestGrap::CloseGraph);
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    item(options, QStringLiteral("&Settings..."), "mnuSettings", &TestGrap::mnuSettings_Click);
    item(options, QStringLiteral("&Data Type..."), "mnuDataType", &TestGrap::mnuDataType_Click);

    // 9000 by 6600 twips are 600 by 440 pixels.
    resize(9000 / kTwipsPerPixel, 6600 / kTwipsPerPixel);
    move(1785 / kTwipsPerPixel, 1200 / kTwipsPerPixel);
}

// Defined here, where QtPrinter is a complete type, because the unique_ptr member needs that to
// delete it; the header only declares the class.
TestGrap::~TestGrap() = default;

void TestGrap::ShowGraph(int kind) {
    ShowChart(kind, BuildGraph(ctx_.t, kind));
}

void TestGrap::ShowChart(int kind, ChartData data) {
    kind_ = kind;
    data_ = std::move(data);
    // A new chart starts with the draw mode of its kind, whatever mode the window had before.
    state_.drawMode = DrawModeForKind(ctx_, kind);
    // show() would leave a minimized window minimized, so that case needs showNormal().
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    graph_->setAccessibleDescription(data_.title);
    graph_->setFocus();
    graph_->update();
}

QSize TestGrap::pictureSize() const {
    // Width and height are raised separately: a view of 200 by 500 gives a picture of 320 by 500.
    return graph_->size().expandedTo(kMinPicture);
}

// Black and white needs both forPrint and print type 0, so copied and saved pictures, which pass
// false, stay in colour.
ChartLook TestGrap::look(bool forPrint) const {
    return ChartLook{.chartType = state_.chartType,
                     .gridLines = state_.gridLines,
                     .mono = forPrint && ctx_.t.GraphPrintType == 0,
                     .decimalPoint = ctx_.regional.numberLocale().decimalPoint()};
}

void TestGrap::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A resize redraws in the chosen mode; the first showing is no resize.
    if (event->oldSize().isValid()) {
        // Takes the place of the mode ShowChart set for the kind; SaveGraphAs then goes by this
        // one.
        state_.drawMode = ctx_.t.GraphDrawMode;
        graph_->update();
    }
}

void TestGrap::CopyGraph() {
    const QSize size = pictureSize();
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the ground has to be filled before the chart is drawn.
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // clipboard data takes it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PainterCanvas canvas(painter);
        DrawChart(canvas, QRectF(image.rect()), data_, look(false));
    }
    auto* mime = new QMimeData;
    mime->setImageData(image);
    // Programs that take a metafile from the clipboard get the same chart.
    const QByteArray wmf = ChartMetafile(data_, look(false), size);
    // If no metafile could be made, the clipboard still gets the bitmap image.
    if (!wmf.isEmpty())
        mime->setData(QStringLiteral("image/x-wmf"), wmf);
    // The clipboard takes ownership of mime, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TestGrap::comeForward() {
    raise();
    activateWindow();
}

void TestGrap::PrintGraph() {
    const std::optional<PrintChoice> choice = printer_->printDialog();
    comeForward();
    // No choice means the dialog was cancelled, and nothing is printed.
    if (!choice)
        return;
    if (choice->preview) {
        // The preview draws with the same drawPage as the print, so both show the same page. If it
        // returns false, the method ends without printing.
        const bool print = printer_->previewPicture(
            [this](QPainter& painter, const QRectF& page) { drawPage(painter, page); });
        comeForward();
        if (!print)
            return;
    }
    if (const Status printed = printChart(choice->copies); !printed) {
        ShowError(ctx_.prompts, printed.error());
        comeForward();
    }
}

void TestGrap::drawPage(QPainter& painter, const QRectF& page) const {
    // Laid out at the on-screen picture size and then scaled to the page, so the print keeps the
    // window's proportions. look(true) lets the print type take effect.
    DrawChartPage(painter, page, QSizeF(pictureSize()), data_, look(true));
}

Status TestGrap::printChart(int copies) {
    return printer_->printPicture([this](QPainter& painter, const QRectF& page) { drawPage(painter, page); },
                                  copies, QStringLiteral("the graph"));
}

void TestGrap::SaveGraphAs() {
    const std::optional<QString> path = ChooseGraphFile(ctx_, state_.drawMode);
    comeForward();
    if (!path)
        return;
    // The draw mode that was passed to the file dialog also decides the format. The whole picture
    // is made in memory first, so a drawing that fails is reported before SaveWholeFile is called.
    const QByteArray bytes = WritesMetafile(state_.drawMode)
                                 ? ChartMetafile(data_, look(false), pictureSize())
                                 : ChartBitmap(data_, look(false), pictureSize());
    if (bytes.isEmpty()) {
        ShowError(ctx_.prompts, Error{QStringLiteral("Cannot draw the graph for %1").arg(*path), QString()});
        comeForward();
        return;
    }
    const Status written = SaveWholeFile(*path, bytes);
    if (!written) {
        ShowError(ctx_.prompts, written.error());
        comeForward();
    }
}

void TestGrap::CloseGraph() {
    close();
}

void TestGrap::mnuSettings_Click() {
    // Created at the first use and then reused, which is how the controls keep their state between
    // showings. It works on state_ directly, so OK changes this window's chart.
    if (!options_) {
        options_ = new GraphOpt(ctx_, state_, this);
        AddHelpKey(options_, ctx_.t.HelpFile, [this] { return GraphHelpTopic(kind_); });
        // update has several overloads; qOverload<>() picks the one without arguments, to match
        // the signal.
        connect(options_, &GraphOpt::applied, graph_, qOverload<>(&QWidget::update));
    }
    options_->exec();
    comeForward();
}

void TestGrap::mnuDataType_Click() {
    // A new dialog each time, unlike the options. Its reject stores -1, so a cancelled dialog
    // leaves the chart as it is, while choosing the kind already shown builds it again from the
    // current data.
    GraphDat dialog(ctx_, this);
    AddHelpKey(&dialog, ctx_.t.HelpFile, GraphHelpTopic(kind_));
    dialog.exec();
    comeForward();
    if (ctx_.t.GraphDataChoice != -1)
        ShowGraph(ctx_.t.GraphDataChoice);
}

}  // namespace qv
