#pragma once

#include "graphs/ChartCanvas.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <array>

// The colours, patterns and small drawing steps every chart family shares.
namespace qv::chart {

extern const std::array<QColor, 10> kColours;
extern const std::array<Qt::BrushStyle, 7> kPatterns;
extern const std::array<Qt::PenStyle, 5> kDashes;
extern const QColor kInk;
extern const QColor kGrid;
extern const QColor kMerged;

struct Fill {
    QColor colour;
    Qt::BrushStyle style;
};

// A value label in the user's number form: the digits of the plain form,
// the locale's decimal sign.
QString ValueText(double v, const ChartLook& look);
// The fill of set or point index: a colour, or a pattern in black and white.
Fill FillOf(int index, const ChartLook& look);
// The pen of line index: its colour, or a dash in black and white.
void UseLinePen(ChartCanvas& c, int index, const ChartLook& look);
void UseFill(ChartCanvas& c, const Fill& f);
QPolygonF Rect(const QRectF& r);
void FillRect(ChartCanvas& c, const QRectF& r, const QColor& colour);
void Line(ChartCanvas& c, QPointF a, QPointF b);
// The text cut (with "...") to fit width.
QString Fit(const ChartCanvas& c, const QString& text, double width);
// The height of a line of text in the current font.
double LineHeight(const ChartCanvas& c);

}  // namespace qv::chart
