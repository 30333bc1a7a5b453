#pragma once

#include "reports/printer.h"

#include <QDialog>

class QLabel;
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

    int pageCount() const;

private:
    void paint(QPrinter* printer);
    void showPage();

    PrintLayout layout_;
    QPrintPreviewWidget* view_;
    QLabel* page_;
};

}  // namespace qv
