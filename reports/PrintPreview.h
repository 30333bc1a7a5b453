#pragma once

#include "reports/printer.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPainter;
class QRectF;
class QPrinter;
class QPrintPreviewWidget;

namespace qv {

// The pages of a printout on screen, as the chosen printer will print them:
// page by page or side by side, zoomed to fit or step by step. Print
// accepts the dialog, Close rejects it.
class PrintPreview final : public QDialog {
    Q_OBJECT
public:
    PrintPreview(QPrinter& printer, PrintLayout layout, QWidget* parent = nullptr);
    // A picture painted on one page (the graph): page is the printable area
    // in the printer's pixels.
    PrintPreview(QPrinter& printer, std::function<void(QPainter&, const QRectF& page)> picture,
                 QWidget* parent = nullptr);

    int pageCount() const;

private:
    void paint(QPrinter* printer);
    void showPage();

    PrintLayout layout_;
    std::function<void(QPainter&, const QRectF&)> picture_;
    QPrintPreviewWidget* view_;
    QLabel* page_;
};

}  // namespace qv
