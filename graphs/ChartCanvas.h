#pragma once

#include "graphs/graph_data.h"

#include <QColor>
#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace qv {

// How a chart is drawn: its type and grid lines as the options dialog set
// them, black and white (patterns instead of colours) for print, and the
// decimal sign of the user's number form for the value labels.
struct ChartLook {
    int chartType = 3;
    int gridLines = 1;
    bool mono = false;
    QString decimalPoint = QStringLiteral(".");
};

// The few primitives a chart is drawn with. The window, the printer, the
// clipboard's picture and the bitmap draw through QPainter; the metafile
// writes the same calls as metafile records, so every output shows the same
// chart. Coordinates and font heights are in the chart's own pixels.
class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;
    // style Qt::NoPen draws no outline.
    virtual void setPen(const QColor& color, double width, Qt::PenStyle style) = 0;
    // Hatch styles draw the pattern in color on a white ground; Qt::NoBrush
    // fills nothing.
    virtual void setBrush(const QColor& color, Qt::BrushStyle style) = 0;
    virtual void polygon(const QPolygonF& points) = 0;
    virtual void polyline(const QPolygonF& points) = 0;
    virtual void setFont(double pixelHeight, bool bold) = 0;
    virtual void setTextColor(const QColor& color) = 0;
    // Text measured and drawn with the current font; topLeft is the text's
    // top left corner.
    virtual QSizeF textSize(const QString& text) const = 0;
    virtual void text(const QPointF& topLeft, const QString& text) = 0;
    // Text turned a quarter turn to read upwards: it takes the box from
    // bottomLeft up by its width and right by its height.
    virtual void textUp(const QPointF& bottomLeft, const QString& text) = 0;
};

// The font every output measures with, so that layouts agree.
QFont ChartFont(double pixelHeight, bool bold);

class PainterCanvas final : public ChartCanvas {
public:
    explicit PainterCanvas(QPainter& painter);
    void setPen(const QColor& color, double width, Qt::PenStyle style) override;
    void setBrush(const QColor& color, Qt::BrushStyle style) override;
    void polygon(const QPolygonF& points) override;
    void polyline(const QPolygonF& points) override;
    void setFont(double pixelHeight, bool bold) override;
    void setTextColor(const QColor& color) override;
    QSizeF textSize(const QString& text) const override;
    void text(const QPointF& topLeft, const QString& text) override;
    void textUp(const QPointF& bottomLeft, const QString& text) override;

private:
    QPainter& p_;
    QFont font_;
    QColor textColor_ = Qt::black;
    QColor penColor_ = Qt::black;
    double penWidth_ = 1;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
};

// Draws the chart into area of the canvas.
void DrawChart(ChartCanvas& canvas, const QRectF& area, const ChartData& data, const ChartLook& look);
// The chart as it prints: laid out at picture (the window's chart size),
// scaled to fit page and centred across its top.
void DrawChartPage(QPainter& painter, const QRectF& page, const QSizeF& picture, const ChartData& data,
                   const ChartLook& look);

}  // namespace qv
