/*
 * Draws one set of a chart as a pie. PieChart takes off a strip for the caption, FrameOf sizes the
 * pie in what is left, and SlicesOf turns the values into angles. Side wall, wedges and labels
 * then follow in that order, because each covers part of what came before. Slices are measured
 * clockwise from 12 o'clock, and Screen turns that into the counter-clockwise angles that
 * OnEllipse and Arc work with.
 */
#include "graphs/PieChart.h"

#include "graphs/ChartStyle.h"
#include "graphs/graph_options.h"
#include "model/index.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace qv {

using namespace chart;

namespace {

// The sine is subtracted because y grows downwards on the canvas; 90 degrees is thus the top of
// the ellipse.
QPointF OnEllipse(const QPointF& centre, double rx, double ry, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a)};
}

// The arc from a to b degrees (counter-clockwise as numbers grow).
void Arc(QPolygonF& out, const QPointF& centre, double rx, double ry, double a, double b) {
    // No segment spans more than 3 degrees: a sweep of 90 gives 30 segments and 31 points, both
    // ends included. With b below a the arc runs the other way.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(b - a) / 3.0)));
    for (int i = 0; i <= n; ++i)
        out << OnEllipse(centre, rx, ry, a + (b - a) * i / n);
}

struct Slice {
    double from;  // degrees, clockwise from 12 o'clock as the slices go
    double to;
    int point;  // -1 for a run of slices too thin to show
};

// Screen angles: 90 at the top, going clockwise as the slices go.
double Screen(double a) {
    // A slice angle of 0 gives 90 (top), 90 gives 0 (right) and 270 gives -180 (left).
    return 90.0 - a;
}

Fill SliceFill(const Slice& s, const ChartLook& look) {
    return s.point < 0 ? Fill{look.mono ? QColor(0xD0, 0xD0, 0xD0) : kMerged, Qt::SolidPattern}
                       : FillOf(s.point, look);
}

// Where the pie goes in its cell: its centre and radii, the depth of its
// side wall, and the room left for the labels around it.
struct PieFrame {
    QPointF centre;
    double rx = 0;
    double ry = 0;
    double depth = 0;
    double labelRoom = 0;
};

PieFrame FrameOf(const QRectF& room, bool threeD, double font, double textH) {
    PieFrame f;
    f.labelRoom = std::min(room.width() * 0.22, font * 8);
    // The height divisor is 2 for a full circle. With a side wall the pie is 2 * 0.55 + 0.16 =
    // 1.26 radii high, hence 1.3. A flat pie in a room of 400 by 300 with font 12 and text height
    // 15 has 88 for labels and a radius of min(112, 135) = 112. The floor of 4 keeps the radius
    // positive in a tiny cell.
    f.rx =
        std::max(4.0, std::min(room.width() / 2 - f.labelRoom, room.height() / (threeD ? 1.3 : 2.0) - textH));
    f.ry = threeD ? f.rx * 0.55 : f.rx;
    f.depth = threeD ? f.rx * 0.16 : 0;
    // Raised by half the wall's depth, so that top and wall together sit in the middle of the
    // room.
    f.centre = QPointF(room.center().x(), room.center().y() - f.depth / 2);
    return f;
}

// The set's positive values as slices; runs of thin slices are gathered
// into one grey wedge each.
std::vector<Slice> SlicesOf(const ChartData& d, int set) {
    // Missing and negative values count as 0 here and in the loop below, so the sweeps add up to
    // 360. A total of 0 returns early, before anything is divided by it.
    double total = 0;
    for (int p = 0; p < d.points; ++p)
        total += std::max(0.0, d.value(set, p).value_or(0));
    std::vector<Slice> slices;
    if (total <= 0)
        return slices;
    double at = 0;
    // Where the open run of thin slices began; negative while none is open. Values 100, 0.1, 0.1,
    // 100 give a slice from 0 to 179.82, a merged one to 180.18 and a last one to 360.
    double runFrom = -1;
    for (int p = 0; p < d.points; ++p) {
        const double v = std::max(0.0, d.value(set, p).value_or(0));
        if (v <= 0)
            continue;
        const double sweep = v / total * 360.0;
        if (sweep < 0.75) {
            if (runFrom < 0)
                runFrom = at;
            at += sweep;
            continue;
        }
        if (runFrom >= 0) {
            slices.push_back({runFrom, at, -1});
            runFrom = -1;
        }
        slices.push_back({at, at + sweep, p});
        at += sweep;
    }
    // A run that reaches the last point has no wider slice after it to close it.
    if (runFrom >= 0)
        slices.push_back({runFrom, at, -1});
    return slices;
}

// The side wall of the front half, under the top.
void DrawSideWall(ChartCanvas& c, const PieFrame& f, const std::vector<Slice>& slices,
                  const ChartLook& look) {
    for (const Slice& s : slices) {
        const double a = std::max(Screen(s.to), -180.0 + 0.0);
        const double b = Screen(s.from);
        // The part of [a, b] that lies in the front half (-180 .. 0 modulo 360).
        for (double shift : {0.0, -360.0, 360.0}) {
            // Only the lower half of the ellipse shows a wall. A slice from 60 to 120 covers the
            // screen angles -30 to 30, and its wall runs from -30 to 0.
            const double lo = std::max(a + shift, -180.0);
            const double hi = std::min(b + shift, 0.0);
            if (hi <= lo)
                continue;
            QPolygonF wall;
            Arc(wall, f.centre, f.rx, f.ry, lo, hi);
            QPolygonF lower;
            // The lower edge runs back from hi to lo, so that the joined points go round the wall
            // instead of crossing over.
            Arc(lower, f.centre + QPointF(0, f.depth), f.rx, f.ry, hi, lo);
            wall << lower;
            const Fill fill = SliceFill(s, look);
            c.setBrush(look.mono ? QColor(0x90, 0x90, 0x90) : fill.colour.darker(140), Qt::SolidPattern);
            c.polygon(wall);
        }
    }
}

void DrawWedges(ChartCanvas& c, const PieFrame& f, const std::vector<Slice>& slices, const ChartLook& look) {
    for (const Slice& s : slices) {
        QPolygonF wedge;
        // A slice that fills the circle leaves out the centre; otherwise its outline would show a
        // line from the centre to the top.
        if (s.to - s.from < 359.99)
            wedge << f.centre;
        Arc(wedge, f.centre, f.rx, f.ry, Screen(s.from), Screen(s.to));
        c.setPen(kInk, 1, Qt::SolidLine);
        UseFill(c, SliceFill(s, look));
        c.polygon(wedge);
    }
}

// Labels outside the slices that have room, never over one another.
void DrawSliceLabels(ChartCanvas& c, const PieFrame& f, const QRectF& cell, const std::vector<Slice>& slices,
                     const ChartData& d, double font) {
    c.setTextColor(kInk);
    // Labels are placed in slice order, and one that would overlap an earlier label is left out,
    // so the first slices take precedence.
    std::vector<QRectF> placed;
    for (const Slice& s : slices) {
        if (s.point < 0)
            continue;
        const QString label = d.labels[Ix(s.point)].trimmed();
        if (label.isEmpty())
            continue;
        const double mid = Screen((s.from + s.to) / 2);
        const QPointF edge = OnEllipse(f.centre, f.rx + font * 0.4, f.ry + font * 0.4, mid);
        const QString text = Fit(c, label, f.labelRoom + f.rx * 0.6);
        const QSizeF size = c.textSize(text);
        const double cosA = std::cos(mid * std::numbers::pi / 180.0);
        const double sinA = std::sin(mid * std::numbers::pi / 180.0);
        // On the right half the text starts at the edge point, on the left half it ends there.
        QPointF topLeft(cosA >= 0 ? edge.x() : edge.x() - size.width(), edge.y() - size.height() / 2);
        // Labels below the centre move down by the wall's depth to stay clear of it; for a flat
        // pie the depth is 0.
        if (sinA < 0)
            topLeft.ry() += f.depth;
        // std::clamp needs its upper bound to be no less than the lower one, hence the inner max;
        // a text wider than the cell starts at the cell's left edge.
        topLeft.setX(
            std::clamp(topLeft.x(), cell.left(), std::max(cell.left(), cell.right() - size.width())));
        const QRectF r(topLeft, size);
        if (std::any_of(placed.begin(), placed.end(), [&](const QRectF& o) { return o.intersects(r); }))
            continue;
        placed.push_back(r);
        c.text(topLeft, text);
    }
}

}  // namespace

void PieChart(ChartCanvas& c, const QRectF& cell, const ChartData& d, int set, const ChartLook& look,
              double font) {
    const bool threeD = look.chartType == ChartType::Pie3D;
    c.setFont(font, false);
    const double textH = LineHeight(c);
    QRectF room = cell;
    const QString caption = d.sets > 1 ? d.legends[Ix(set)] : QString();
    if (!caption.isEmpty())
        room.setBottom(room.bottom() - textH - 4);
    const PieFrame f = FrameOf(room, threeD, font, textH);
    const std::vector<Slice> slices = SlicesOf(d, set);

    c.setPen(kInk, 1, Qt::SolidLine);
    // Without positive values only an empty ring is drawn; the steps after it have no slices to go
    // through.
    if (slices.empty()) {
        QPolygonF ring;
        Arc(ring, f.centre, f.rx, f.ry, 0, 360);
        c.setBrush(Qt::white, Qt::NoBrush);
        c.polygon(ring);
    }
    if (threeD)
        DrawSideWall(c, f, slices, look);
    DrawWedges(c, f, slices, look);
    DrawSliceLabels(c, f, cell, slices, d, font);
    if (!caption.isEmpty()) {
        const QString text = Fit(c, caption, cell.width());
        const QSizeF size = c.textSize(text);
        c.text({cell.center().x() - size.width() / 2, cell.bottom() - size.height()}, text);
    }
}

}  // namespace qv
