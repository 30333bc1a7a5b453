#pragma once

#include "model/result.h"

#include <QString>

namespace qv {

// A page to print on, measured in twips (1/1440 inch) from the top left of
// the printable area. The UI prints through Qt Print Support; tests record.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual void setFont(const QString& face, double points, bool bold) = 0;
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual int textWidth(const QString& text) const = 0;
    // The height of a line of the current font.
    virtual int textHeight(const QString& text) const = 0;
    // One print column: the average character width of the current font.
    virtual int columnWidth() const = 0;
    // Draws text with its top left corner at (x, y).
    virtual void drawText(int x, int y, const QString& text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void newPage() = 0;
    // Ends one print job; the next drawing starts another. A job the printer
    // could not take says why.
    virtual Status endDoc() = 0;
};

}  // namespace qv
