/*
 * Maps a set, point or line index to a colour, hatch or dash, and wraps the small drawing and text
 * steps that are built on ChartCanvas. The tables are indexed modulo their size, so a chart with
 * more sets than entries starts over with the first look. The text helpers measure with the
 * canvas's current font, so setFont has to come before them.
 */
#include "graphs/ChartStyle.h"

#include "model/index.h"
#include "model/number_text.h"

namespace qv::chart {

// Colours that stay apart on screen and in colour print.
const std::array<QColor, 10> kColours{
    QColor(0x4E, 0x79, 0xA7), QColor(0xF2, 0x8E, 0x2B), QColor(0xE1, 0x57, 0x59), QColor(0x76, 0xB7, 0xB2),
    QColor(0x59, 0xA1, 0x4F), QColor(0xED, 0xC9, 0x48), QColor(0xB0, 0x7A, 0xA1), QColor(0xFF, 0x9D, 0xA7),
    QColor(0x9C, 0x75, 0x5F), QColor(0xBA, 0xB0, 0xAC)};
// Patterns that tell sets apart in black and white.
const std::array<Qt::BrushStyle, 7> kPatterns{Qt::BDiagPattern, Qt::FDiagPattern,     Qt::CrossPattern,
                                              Qt::HorPattern,   Qt::DiagCrossPattern, Qt::VerPattern,
                                              Qt::SolidPattern};
const std::array<Qt::PenStyle, 5> kDashes{Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
const QColor kInk(0x20, 0x20, 0x20);
const QColor kGrid(0xC8, 0xC8, 0xC8);
const QColor kMerged(0xB4, 0xB4, 0xB4);

QString ValueText(double v, const ChartLook& look) {
    QString text = PlainNumber(v);
    text.replace(QLatin1Char('.'), look.decimalPoint);
    return text;
}

// In colour, index 12 takes kColours[2]; in black and white it takes kPatterns[5]. The one solid
// pattern is drawn in mid grey, since solid black would swallow the dark outlines.
Fill FillOf(int index, const ChartLook& look) {
    if (!look.mono)
        return {kColours[Ix(index) % kColours.size()], Qt::SolidPattern};
    const Qt::BrushStyle style = kPatterns[Ix(index) % kPatterns.size()];
    return {style == Qt::SolidPattern ? QColor(0x80, 0x80, 0x80) : Qt::black, style};
}

void UseLinePen(ChartCanvas& c, int index, const ChartLook& look) {
    c.setPen(look.mono ? Qt::black : FillOf(index, look).colour, 2,
             look.mono ? kDashes[Ix(index) % kDashes.size()] : Qt::SolidLine);
}

void UseFill(ChartCanvas& c, const Fill& f) {
    c.setBrush(f.colour, f.style);
}

QPolygonF Rect(const QRectF& r) {
    return QPolygonF(r);
}

// Leaves the canvas without an outline pen and with this brush, so the next shape drawn has to set
// its own.
void FillRect(ChartCanvas& c, const QRectF& r, const QColor& colour) {
    c.setPen(colour, 0, Qt::NoPen);
    c.setBrush(colour, Qt::SolidPattern);
    c.polygon(Rect(r));
}

void Line(ChartCanvas& c, QPointF a, QPointF b) {
    c.polyline(QPolygonF{a, b});
}

QString Fit(const ChartCanvas& c, const QString& text, double width) {
    if (c.textSize(text).width() <= width)
        return text;
    // Characters are dropped from the end until the rest fits together with the dots. If not even
    // one character fits, the result is empty rather than bare dots.
    QString t = text.trimmed();
    while (!t.isEmpty() && c.textSize(t + QStringLiteral("...")).width() > width)
        t.chop(1);
    return t.isEmpty() ? QString() : t + QStringLiteral("...");
}

double LineHeight(const ChartCanvas& c) {
    return c.textSize(QStringLiteral("Xg")).height();
}

}  // namespace qv::chart
