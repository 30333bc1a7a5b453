/*
 * Keeps a print position on a PrintTarget and moves it as texts, tabs and line ends arrive. Pages
 * change only in print and keepTogether, so after endLine the position may lie below the page
 * until one of them runs.
 */
#include "reports/line_printer.h"

#include "reports/print_target.h"

namespace qv {

LinePrinter::LinePrinter(PrintTarget& target) : target_(target), lineHeight_(target.textHeight(QString())) {}

void LinePrinter::setFont(const QString& face, double points, bool bold) {
    target_.setFont(face, points, bold);
    lineHeight_ = target_.textHeight(QString());
}

void LinePrinter::print(const QString& text) {
    // A page always takes its first line, however small the page.
    if (y_ > 0 && y_ + lineHeight_ > target_.pageHeight()) {
        // x_ stays as it is, so a text after a tab keeps its column on the new page.
        target_.newPage();
        y_ = 0;
    }
    if (!text.isEmpty()) {
        target_.drawText(x_, y_, text);
        x_ += target_.textWidth(text);
    }
}

void LinePrinter::tab(int column) {
    // Columns count from 1: with a column width of 120, column 5 is at x = 480.
    const int x = (column - 1) * target_.columnWidth();
    if (x_ > x)
        endLine();
    x_ = x;
}

void LinePrinter::endLine() {
    x_ = 0;
    y_ += lineHeight_;
}

void LinePrinter::keepTogether(int lines) {
    if (y_ > 0 && y_ + lines * lineHeight_ > target_.pageHeight()) {
        target_.newPage();
        x_ = 0;
        y_ = 0;
    }
}

}  // namespace qv
