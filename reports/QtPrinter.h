#pragma once

#include "reports/printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QProgressDialog;
class QWidget;

namespace qv {

class PdfTarget;

// A print target on a Qt paint device (a printer, a PDF writer, a preview):
// the painter is scaled from twips to the device's dots and fonts are sized
// in twips, so that every measure is the same on paper, in a PDF file and on
// screen. The painter begins at the first drawing.
class PainterTarget final : public PrintTarget {
public:
    // oneDocument: the jobs of a run follow one another in one document
    // (a file), each starting on a new page; close() ends it.
    explicit PainterTarget(QPagedPaintDevice* device, bool oneDocument = false);
    ~PainterTarget() override;

    // The face that prints for face: itself where installed, else one of the
    // same measures (Liberation Sans for Arial).
    static QString PrintFamily(const QString& face);

    void setFont(const QString& face, double points, bool bold) override;
    int pageWidth() const override;
    int pageHeight() const override;
    int textWidth(const QString& text) const override;
    int textHeight(const QString& text) const override;
    int columnWidth() const override;
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void newPage() override;
    Status endDoc() override;

    // Ends the painting without a job's end (the job is dropped or the file
    // is complete).
    bool close();

private:
    bool ready();

    QPagedPaintDevice* device_;
    bool oneDocument_;
    QPainter painter_;
    QFont font_;
    QFontMetricsF metrics_;
    bool pendingPage_ = false;
    std::optional<Error> error_;
};

// The printer of the program: the print dialog with copies and a preview
// button, the printers of the system's print service and printing to a PDF
// file, the printer setup, and a progress window that can stop a long job.
class QtPrinter final : public QObject, public Printer {
    Q_OBJECT
public:
    explicit QtPrinter(QWidget* parent, QObject* owner = nullptr);
    ~QtPrinter() override;

    std::optional<PrintChoice> printDialog() override;
    bool preview(const PrintLayout& layout) override;
    PrintTarget& target() override;
    void abortDoc() override;
    Status finish() override;
    bool progress(int percent) override;
    void printSetup() override;

    QPrinter& printer() { return printer_; }

    // A picture that paints itself on one page: page is the printable area
    // in the device's pixels, the painter already begun on it.
    using PagePicture = std::function<void(QPainter& painter, const QRectF& page)>;
    // The preview of a picture; true when the user then asks to print it.
    bool previewPicture(const PagePicture& draw);
    // Prints the picture once per copy, one page each, on the printer the
    // dialog chose; a PDF file is written whole. The error names the printer
    // or the file and says why; what names the printout ("the graph").
    Status printPicture(const PagePicture& draw, int copies, const QString& what);
    // From now on every printout goes, one copy, to the PDF file at path,
    // with no dialog and no progress window: the commands without a window.
    void printToPdfUnattended(const QString& path);

private:
    bool toFile() const;
    // The window the dialogs belong to: the one of ours the user works in.
    QWidget* dialogParent() const;

    QPointer<QWidget> parent_;
    QPrinter printer_;
    // A PDF file is drawn here whole, then written in one checked step.
    std::unique_ptr<PdfTarget> pdf_;
    std::unique_ptr<PainterTarget> target_;
    std::unique_ptr<QProgressDialog> progress_;
    bool aborted_ = false;
    bool unattended_ = false;
};

}  // namespace qv
