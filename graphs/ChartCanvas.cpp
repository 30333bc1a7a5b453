/*
 * Draws a whole chart through the ChartCanvas interface and implements that interface on a
 * QPainter. DrawChartPage scales a picture onto a page and hands a PainterCanvas to DrawChart,
 * which takes the title and legend off the available room and leaves the rest to the pie or axis
 * drawing. Pen, brush, font and text colour persist between calls, so drawing code sets them
 * before it uses them.
 */
#include "graphs/ChartCanvas.h"

#include "graphs/AxisChart.h"
#include "graphs/ChartStyle.h"
#include "graphs/PieChart.h"
#include "graphs/graph_options.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv {

using namespace chart;

QFont ChartFont(double pixelHeight, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Qt wants a whole pixel size above zero, so 16.2 becomes 16 and anything below 1 becomes 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelHeight))));
    f.setBold(bold);
    return f;
}

// The opaque white background fills the gaps of dashed lines and hatched brushes; text and textUp
// switch it off so that letters get no white box.
PainterCanvas::PainterCanvas(QPainter& painter) : p_(painter), font_(ChartFont(12, false)) {
    p_.setBackground(Qt::white);
    p_.setBackgroundMode(Qt::OpaqueMode);
    p_.setFont(font_);
}

void PainterCanvas::setPen(const QColor& color, double width, Qt::PenStyle style) {
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    if (style == Qt::NoPen) {
        p_.setPen(Qt::NoPen);
        return;
    }
    // A pen of width 0 would be cosmetic in Qt and ignore the painter's scale, hence the minimum
    // of 1.
    QPen pen(color, std::max(1.0, width), style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p_.setPen(pen);
}

void PainterCanvas::setBrush(const QColor& color, Qt::BrushStyle style) {
    p_.setBrush(QBrush(color, style));
}

void PainterCanvas::polygon(const QPolygonF& points) {
    p_.drawPolygon(points);
}

void PainterCanvas::polyline(const QPolygonF& points) {
    p_.drawPolyline(points);
}

void PainterCanvas::setFont(double pixelHeight, bool bold) {
    font_ = ChartFont(pixelHeight, bold);
    p_.setFont(font_);
}

void PainterCanvas::setTextColor(const QColor& color) {
    textColor_ = color;
}

QSizeF PainterCanvas::textSize(const QString& text) const {
    const QFontMetricsF fm(font_);
    return {fm.horizontalAdvance(text), fm.height()};
}

// drawText expects the baseline, so the ascent is added to the top. The shape pen and background
// mode are put back because callers may go on drawing with them.
void PainterCanvas::text(const QPointF& topLeft, const QString& text) {
    const QPen pen = p_.pen();
    const Qt::BGMode mode = p_.backgroundMode();
    p_.setBackgroundMode(Qt::TransparentMode);
    p_.setPen(textColor_);
    p_.drawText(topLeft + QPointF(0, QFontMetricsF(font_).ascent()), text);
    p_.setPen(pen);
    p_.setBackgroundMode(mode);
}

void PainterCanvas::textUp(const QPointF& bottomLeft, const QString& text) {
    p_.save();
    p_.setBackgroundMode(Qt::TransparentMode);
    p_.setPen(textColor_);
    // After the turn by -90 degrees the text's x axis points up the page and its y axis to the
    // right, so the ascent shifts the baseline rightwards from bottomLeft.
    p_.translate(bottomLeft);
    p_.rotate(-90);
    p_.drawText(QPointF(0, QFontMetricsF(font_).ascent()), text);
    p_.restore();
}

void DrawChart(ChartCanvas& c, const QRectF& area, const ChartData& data, const ChartLook& look) {
    // A value that is no number (a stored float can hold one) is drawn as
    // an empty point rather than upsetting the scale.
    const bool allFinite =
        std::all_of(data.values.begin(), data.values.end(),
                    [](const std::optional<double>& v) { return !v || std::isfinite(*v); });
    std::optional<ChartData> finite;
    if (!allFinite) {
        finite = data;
        for (auto& v : finite->values) {
            if (v && !std::isfinite(*v))
                v.reset();
        }
    }
    const ChartData& d = finite ? *finite : data;
    // Filled before the size check, so an area too small or a chart without points still comes out
    // blank.
    FillRect(c, area, Qt::white);
    if (area.width() < 20 || area.height() < 20 || d.points <= 0 || d.sets <= 0)
        return;
    // A 720 by 432 area gives 432 / 36 = 12; smaller or larger ones stop at 9 and 14.
    const double font = std::clamp(std::min(area.width(), area.height()) / 36.0, 9.0, 14.0);
    const double margin = font * 0.8;
    QRectF room = area.adjusted(margin, margin, -margin, -margin);

    c.setFont(font * 1.35, true);
    c.setTextColor(Qt::black);
    const QString title = Fit(c, d.title, room.width());
    const QSizeF ts = c.textSize(title);
    c.text({room.center().x() - ts.width() / 2, room.top()}, title);
    room.setTop(room.top() + ts.height() + margin);

    const bool pie = look.chartType == ChartType::Pie2D || look.chartType == ChartType::Pie3D;
    if (!pie && d.hasLegends()) {
        // Measured first: a legend needing a third of the room or more is left out entirely, and
        // the plot keeps that space.
        const double h = AxisLegend(c, room, d, look, font, false);
        if (h < room.height() / 3) {
            AxisLegend(c, room, d, look, font, true);
            room.setBottom(room.bottom() - h - margin * 0.6);
        }
    }
    if (pie) {
        // One pie per set, side by side in rows.
        const int cols = std::min(d.sets, 3);
        // Rounds up: 5 sets give 3 columns and (5 + 2) / 3 = 2 rows, with set 4 in column 1 of row
        // 1.
        const int rows = (d.sets + cols - 1) / cols;
        const double cw = room.width() / cols;
        const double ch = room.height() / rows;
        for (int s = 0; s < d.sets; ++s)
            PieChart(
                c,
                QRectF(room.left() + (s % cols) * cw, room.top() + static_cast<double>(s / cols) * ch, cw, ch)
                    .adjusted(4, 4, -4, -4),
                d, s, look, font);
        return;
    }
    AxisChart(c, room, d, look, font);
}

void DrawChartPage(QPainter& painter, const QRectF& page, const QSizeF& picture, const ChartData& data,
                   const ChartLook& look) {
    // The smaller ratio keeps the proportions: a 400 by 200 picture on a 1000 by 400 page scales
    // by 2 and starts 100 from the left, at the top. Neither side of picture may be zero.
    const double scale = std::min(page.width() / picture.width(), page.height() / picture.height());
    painter.save();
    painter.translate(page.left() + (page.width() - picture.width() * scale) / 2, page.top());
    painter.scale(scale, scale);
    // Built after save() because its constructor changes the painter's font and background, which
    // restore() then undoes.
    PainterCanvas canvas(painter);
    DrawChart(canvas, QRectF(QPointF(0, 0), picture), data, look);
    painter.restore();
}

}  // namespace qv
