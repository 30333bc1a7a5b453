#include "reports/QtPrinter.h"

#include "reports/PdfTarget.h"
#include "reports/PrintPreview.h"

#include "model/save_file.h"

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPen>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include <cmath>

namespace qv {

namespace {

constexpr double kTwipsPerInch = 1440;
// The rules of the schedule: a fine line, about a quarter of a millimetre.
constexpr double kRuleWidth = 14;

int Ceil(double v) {
    return static_cast<int>(std::ceil(v - 1e-9));
}

}  // namespace

PainterTarget::PainterTarget(QPagedPaintDevice* device, bool oneDocument)
    : device_(device), oneDocument_(oneDocument), metrics_(font_) {
    setFont(QStringLiteral("Arial"), 10, false);
}

PainterTarget::~PainterTarget() {
    close();
}

QString PainterTarget::PrintFamily(const QString& face) {
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(face, Qt::CaseInsensitive))
        return face;
    // The faces of the same measures that Debian installs.
    if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 &&
        installed.contains(QStringLiteral("Liberation Sans")))
        return QStringLiteral("Liberation Sans");
    return face;
}

void PainterTarget::setFont(const QString& face, double points, bool bold) {
    QFont f(PrintFamily(face));
    // Sized in twips (20 to a point), the unit the painter draws in.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    font_ = f;
    metrics_ = QFontMetricsF(font_);
    if (painter_.isActive())
        painter_.setFont(font_);
}

int PainterTarget::pageWidth() const {
    return static_cast<int>(device_->width() * kTwipsPerInch / device_->logicalDpiX());
}

int PainterTarget::pageHeight() const {
    return static_cast<int>(device_->height() * kTwipsPerInch / device_->logicalDpiY());
}

int PainterTarget::textWidth(const QString& text) const {
    return Ceil(metrics_.horizontalAdvance(text));
}

int PainterTarget::textHeight(const QString&) const {
    return Ceil(metrics_.height());
}

int PainterTarget::columnWidth() const {
    return std::max(1, Ceil(metrics_.averageCharWidth()));
}

bool PainterTarget::ready() {
    if (error_)
        return false;
    if (painter_.isActive()) {
        if (pendingPage_) {
            pendingPage_ = false;
            device_->newPage();
        }
        return true;
    }
    if (!painter_.begin(device_)) {
        error_ = Error{QStringLiteral("Cannot print"), QStringLiteral("The printer could not be opened.")};
        return false;
    }
    painter_.scale(device_->logicalDpiX() / kTwipsPerInch, device_->logicalDpiY() / kTwipsPerInch);
    painter_.setFont(font_);
    painter_.setPen(QPen(Qt::black, kRuleWidth));
    pendingPage_ = false;
    return true;
}

void PainterTarget::drawText(int x, int y, const QString& text) {
    if (!ready())
        return;
    painter_.drawText(QPointF(x, y + metrics_.ascent()), text);
}

void PainterTarget::drawLine(int x1, int y1, int x2, int y2) {
    if (!ready())
        return;
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterTarget::newPage() {
    if (ready())
        device_->newPage();
}

Status PainterTarget::endDoc() {
    if (error_) {
        Error e = *error_;
        return e;
    }
    if (!painter_.isActive())
        return {};
    if (oneDocument_) {
        pendingPage_ = true;
        return {};
    }
    const bool ended = painter_.end();
    auto* printer = dynamic_cast<QPrinter*>(device_);
    if (!ended || (printer && printer->printerState() == QPrinter::Error))
        return Error{QStringLiteral("Cannot print to %1").arg(printer ? printer->printerName() : QString()),
                     QStringLiteral("The printer did not take the job.")};
    return {};
}

bool PainterTarget::close() {
    pendingPage_ = false;
    return !painter_.isActive() || painter_.end();
}

QtPrinter::QtPrinter(QWidget* parent, QObject* owner)
    : QObject(owner), parent_(parent), printer_(QPrinter::HighResolution) {
    printer_.setDocName(QStringLiteral("Quorvant"));
    printer_.setCreator(QStringLiteral("Quorvant"));
}

QtPrinter::~QtPrinter() = default;

void QtPrinter::printToPdfUnattended(const QString& path) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(path);
    unattended_ = true;
}

QWidget* QtPrinter::dialogParent() const {
    // A window of the main window (the graph) keeps its dialogs over it, and
    // gets the focus back when they close.
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget()) {
        if (w == parent_)
            return QApplication::activeWindow();
    }
    return parent_;
}

std::optional<PrintChoice> QtPrinter::printDialog() {
    if (unattended_)
        return PrintChoice{};
    QPrintDialog dialog(&printer_, dialogParent());
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // Whole printouts only: no page ranges, no selection.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    bool preview = false;
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* button = box->addButton(tr("Pre&view..."), QDialogButtonBox::ActionRole);
        button->setObjectName(QStringLiteral("PreviewButton"));
        connect(button, &QPushButton::clicked, &dialog, [&dialog, &preview] {
            preview = true;
            dialog.accept();
        });
    }
    printer_.setCopyCount(1);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoice choice;
    choice.copies = std::max(1, printer_.copyCount());
    choice.preview = preview;
    // Every copy is a job of its own, never copies of one job.
    printer_.setCopyCount(1);
    return choice;
}

bool QtPrinter::preview(const PrintLayout& layout) {
    // The pages of a long printout take a while to draw: the progress window
    // shows, and stopping it shows the pages drawn so far.
    PrintPreview window(
        printer_,
        [this, layout](PrintTarget& target, const std::function<bool(int)>&) {
            layout(target, [this](int percent) { return progress(percent); });
            progress_.reset();
        },
        dialogParent());
    return window.exec() == QDialog::Accepted;
}

bool QtPrinter::previewPicture(const PagePicture& draw) {
    PrintPreview window(printer_, draw, dialogParent());
    return window.exec() == QDialog::Accepted;
}

namespace {

// Paints copies pages of the picture; false when the device would not begin
// or end the job.
bool PaintPages(QPagedPaintDevice& device, int resolution, int copies, const QtPrinter::PagePicture& draw) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect paint = device.pageLayout().paintRectPixels(resolution);
    const QRectF page(QPointF(0, 0), QSizeF(paint.size()));
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0)
            device.newPage();
        painter.save();
        draw(painter, page);
        painter.restore();
    }
    return painter.end();
}

}  // namespace

Status QtPrinter::printPicture(const PagePicture& draw, int copies, const QString& what) {
    copies = std::max(1, copies);
    if (!toFile()) {
        // Without a print service there is no printer to name: the dialog
        // then offers only the file.
        const QString name = printer_.printerName();
        if (name.isEmpty())
            return Error{QStringLiteral("Cannot print %1").arg(what),
                         QStringLiteral("No printer is set up on this system; choose Print to File (PDF).")};
        printer_.setCopyCount(1);
        const bool printed = PaintPages(printer_, printer_.resolution(), copies, draw);
        if (!printed || printer_.printerState() == QPrinter::Error)
            return Error{QStringLiteral("Cannot print %1 on %2").arg(what, name),
                         printed ? QStringLiteral("The printer did not take the job.")
                                 : QStringLiteral("The printer could not be opened.")};
        return {};
    }
    // A PDF file is drawn in memory and written whole, never left half done.
    const QString path = printer_.outputFileName();
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(printer_.pageLayout());
        pdf.setResolution(printer_.resolution());
        pdf.setCreator(QStringLiteral("Quorvant"));
        pdf.setTitle(printer_.docName());
        if (!PaintPages(pdf, pdf.resolution(), copies, draw))
            return Error{QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path)),
                         QStringLiteral("The PDF file could not be finished.")};
    }
    return SaveWholeFile(path, bytes);
}

bool QtPrinter::toFile() const {
    return printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty();
}

PrintTarget& QtPrinter::target() {
    if (pdf_)
        return *pdf_;
    if (target_)
        return *target_;
    aborted_ = false;
    if (!toFile()) {
        target_ = std::make_unique<PainterTarget>(&printer_);
        return *target_;
    }
    // A PDF file is written whole or not at all: drawn in memory, it takes
    // the file's place when the last copy is done, through the one checked
    // write that every output uses.
    pdf_ = std::make_unique<PdfTarget>(printer_.pageLayout(), printer_.resolution(), printer_.docName());
    return *pdf_;
}

void QtPrinter::abortDoc() {
    aborted_ = true;
    // The print service's engine cannot take back a job it has begun
    // (abort() refuses): it then gets the pages drawn so far.
    if (!toFile())
        printer_.abort();
    if (target_)
        target_->close();
}

Status QtPrinter::finish() {
    progress_.reset();
    Status done;
    if (pdf_) {
        const QByteArray bytes = pdf_->finish();
        pdf_.reset();
        if (!aborted_)
            done = SaveWholeFile(printer_.outputFileName(), bytes);
    }
    target_.reset();
    return done;
}

bool QtPrinter::progress(int percent) {
    if (unattended_)
        return true;
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>(tr("Printing..."), tr("Cancel"), 0, 100, parent_);
        progress_->setObjectName(QStringLiteral("PrintProgress"));
        progress_->setWindowTitle(QStringLiteral("Quorvant"));
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(400);
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
    }
    progress_->setValue(percent);
    return !progress_->wasCanceled();
}

void QtPrinter::printSetup() {
    QPageSetupDialog dialog(&printer_, dialogParent());
    dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
    dialog.exec();
}

}  // namespace qv
