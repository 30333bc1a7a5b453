#pragma once

#include <QString>

namespace qv {

class PrintTarget;

// The print position of the text printouts: texts follow one another on a
// line, a tab goes to a print column (one column is the average character
// width of the font, column 1 the left margin), and a line that does not fit
// on the page goes to the top of a new one.
class LinePrinter {
public:
    explicit LinePrinter(PrintTarget& target);

    void setFont(const QString& face, double points, bool bold);
    // Prints text at the print position, which then stands right after it.
    void print(const QString& text);
    // Moves to column; a line already past it continues on the next line.
    void tab(int column);
    // The rest of the line stays empty; the position goes to the next line.
    void endLine();
    // Starts a new page unless the next lines fit on this one; lines more
    // than a page holds start at the top of one and go on over the next.
    void keepTogether(int lines);

    int x() const { return x_; }
    int y() const { return y_; }

private:
    PrintTarget& target_;
    int x_ = 0;
    int y_ = 0;
    int lineHeight_ = 0;
};

}  // namespace qv
