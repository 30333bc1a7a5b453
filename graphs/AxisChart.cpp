#include "graphs/AxisChart.h"

#include "graphs/ChartStyle.h"
#include "graphs/graph_options.h"
#include "model/index.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace qv {

using namespace chart;

namespace {

double NiceStep(double range) {
    const double raw = range / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (f * magnitude >= raw)
            return f * magnitude;
    }
    return 10 * magnitude;
}

// The points of the chart gathered into at most maxGroups groups: with more
// points than the plot has room for, each group stands for a run of points:
// bars by the value of largest size in it (no peak goes missing), lines and
// areas by the run's mean (a steady line, not an edge of peaks).
struct Groups {
    int count = 0;
    std::vector<int> first;                     // first point of each group
    std::vector<std::optional<double>> values;  // set-major, count per set
    const std::optional<double>& value(int s, int g) const { return values[Ix(s) * Ix(count) + Ix(g)]; }
};

Groups GroupPoints(const ChartData& d, int maxGroups, bool mean) {
    Groups g;
    g.count = std::max(1, std::min(d.points, maxGroups));
    g.first.resize(Ix(g.count));
    g.values.assign(Ix(d.sets) * Ix(g.count), std::nullopt);
    for (int i = 0; i < g.count; ++i)
        g.first[Ix(i)] = static_cast<int>(static_cast<long long>(i) * d.points / g.count);
    for (int s = 0; s < d.sets; ++s) {
        for (int i = 0; i < g.count; ++i) {
            const int end = i + 1 < g.count ? g.first[Ix(i) + 1] : d.points;
            std::optional<double> best;
            double sum = 0;
            int present = 0;
            for (int p = g.first[Ix(i)]; p < end; ++p) {
                const auto& v = d.value(s, p);
                if (!v)
                    continue;
                sum += *v;
                ++present;
                if (!best || std::abs(*v) > std::abs(*best))
                    best = v;
            }
            if (mean && present > 0)
                best = sum / present;
            g.values[Ix(s) * Ix(g.count) + Ix(i)] = best;
        }
    }
    return g;
}

// Below this many points every one keeps its label, turned where the labels
// do not fit side by side; beyond it they are thinned out.
constexpr int kMostTurnedLabels = 40;
constexpr double kSmallestLabelFont = 7;

// How the point labels go under the axis: level and whole where they all
// fit their slots, else turned upwards (cut to length) while every one can
// keep its label, else level on every step-th group.
struct LabelPlan {
    bool turned = false;
    double font = 0;
    int step = 1;
    // The height the labels take below the axis.
    double room = 0;
    // The longest a turned label may be.
    double length = 0;
};

LabelPlan PlanLabels(ChartCanvas& c, const ChartData& d, const Groups& g, double slot, double font,
                     double height) {
    LabelPlan plan;
    plan.font = font;
    c.setFont(font, false);
    const double textH = LineHeight(c);
    plan.room = textH * 1.5;
    double widest = 0;
    for (int i = 0; i < g.count; ++i)
        widest = std::max(widest, c.textSize(d.labels[Ix(g.first[Ix(i)])].trimmed()).width());
    // A group standing for a run of points has no label of its own to keep.
    const bool onePerPoint = g.count == d.points;
    if (onePerPoint && widest <= slot - font * 0.6)
        return plan;
    const double turnedFont = std::min(font, slot * 0.8);
    if (onePerPoint && g.count < kMostTurnedLabels && turnedFont >= kSmallestLabelFont) {
        c.setFont(turnedFont, false);
        if (LineHeight(c) <= slot) {
            double longest = 0;
            for (int i = 0; i < g.count; ++i)
                longest = std::max(longest, c.textSize(d.labels[Ix(g.first[Ix(i)])].trimmed()).width());
            plan.turned = true;
            plan.font = turnedFont;
            plan.length = std::min(longest, std::max(font * 4, height * 0.3));
            plan.room = std::max(plan.room, plan.length + font * 0.6);
        }
        c.setFont(font, false);
        if (plan.turned)
            return plan;
    }
    // Labels are tried every step-th group (a label needs a few letters'
    // room), and one that would run into the last one drawn is left out.
    plan.step = std::max(1, static_cast<int>(std::ceil(font * 2.5 / slot)));
    return plan;
}

// The value axis: the range of the values (stacked areas add the sets up),
// rounded out to whole steps of a nice size, and a tick at every step.
struct ValueScale {
    double lo = 0;
    double hi = 0;
    double step = 1;
    int ticks = 1;

    double tick(int k) const { return lo + k * step; }
};

ValueScale ScaleOf(const ChartData& d, bool stacked) {
    ValueScale s;
    double& lo = s.lo;
    double& hi = s.hi;
    for (int p = 0; p < d.points; ++p) {
        double stack = 0;
        for (int set = 0; set < d.sets; ++set) {
            const double v = d.value(set, p).value_or(0);
            if (stacked) {
                stack += std::max(0.0, v);
                hi = std::max(hi, stack);
            } else {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    if (hi - lo <= 0)
        hi = lo + 1;
    if (!std::isfinite(hi - lo)) {
        // Beyond what a scale can show: keep the drawing sane.
        lo = std::max(lo, -1e300);
        hi = std::min(hi, 1e300);
        if (!std::isfinite(hi - lo))
            lo = 0;
    }
    s.step = NiceStep(hi - lo);
    lo = std::floor(lo / s.step) * s.step;
    hi = std::ceil(hi / s.step) * s.step;
    // A handful of ticks: the nice step divides the range into about five.
    s.ticks = std::clamp(static_cast<int>(std::lround((hi - lo) / s.step)), 1, 50);
    return s;
}

// Where the parts of an axis chart go: the plot inside the value and point
// labels, the front and back walls of a 3D chart, and the groups of points.
struct AxisFrame {
    const ValueScale& scale;
    QRectF plot;
    QRectF back;  // the back wall of a 3D chart
    QRectF front;
    double depth = 0;
    double labelW = 0;  // the widest value label
    double textH = 0;
    bool atCentres = false;  // lines and areas put a group's point at its centre
    Groups g;
    LabelPlan labels;
    double fgw = 0;  // a group's width on the front wall

    double yOf(double v) const {
        return front.bottom() - (v - scale.lo) / (scale.hi - scale.lo) * front.height();
    }
    double xOf(int group) const { return front.left() + (group + 0.5) * (front.width() / g.count); }
    double labelX(int group) const { return atCentres ? xOf(group) : front.left() + (group + 0.5) * fgw; }
};

// The frame, or nothing when the area leaves no room for a plot.
std::optional<AxisFrame> FrameOf(ChartCanvas& c, QRectF plot, const ChartData& d, const ChartLook& look,
                                 double font, const ValueScale& s) {
    const bool bar3d = look.chartType == ChartType::Bar3D;
    AxisFrame f{.scale = s};
    f.atCentres = look.chartType == ChartType::Line || look.chartType == ChartType::Area;
    c.setFont(font, false);
    f.textH = LineHeight(c);
    for (int k = 0; k <= s.ticks; ++k)
        f.labelW = std::max(f.labelW, c.textSize(ValueText(s.tick(k), look)).width());
    plot.setLeft(plot.left() + f.labelW + font * 0.6);
    plot.setRight(plot.right() - font * 0.5);
    if (plot.width() < 10 || plot.height() < 10)
        return std::nullopt;

    // One group per point while each bar keeps a pixel, else runs of points.
    const int perGroup = f.atCentres ? 1 : std::max(1, d.sets);
    f.g = GroupPoints(d, std::max(1, static_cast<int>(plot.width()) / perGroup), f.atCentres);
    const double gw = plot.width() / f.g.count;
    // The point labels sit below the lowest value label, which may reach
    // under the axis; the depth of a 3D chart takes at most this from a slot.
    const double mostDepth = bar3d ? std::min(14.0, std::max(1.0, gw * 0.35)) : 0;
    f.labels = PlanLabels(c, d, f.g, (plot.width() - mostDepth) / f.g.count, font, plot.height());
    plot.setBottom(plot.bottom() - f.labels.room - font * 0.3);
    if (plot.height() < 10)
        return std::nullopt;
    f.depth = bar3d ? std::min({14.0, plot.height() * 0.08, std::max(1.0, gw * 0.35)}) : 0;
    f.plot = plot;
    f.back = plot.adjusted(f.depth, 0, 0, -f.depth);
    f.front = plot.adjusted(0, f.depth, -f.depth, 0);
    f.fgw = f.front.width() / f.g.count;
    return f;
}

// Grid lines behind everything, and the walls of a 3D chart.
void DrawGrid(ChartCanvas& c, const AxisFrame& f, const ChartLook& look) {
    c.setPen(kGrid, 1, Qt::SolidLine);
    if (HasHorizontalGrid(look.gridLines)) {
        for (int k = 0; k <= f.scale.ticks; ++k) {
            const double y = f.yOf(f.scale.tick(k)) - f.depth;
            Line(c, {f.back.left(), y}, {f.back.right(), y});
        }
    }
    if (HasVerticalGrid(look.gridLines)) {
        for (int i = 0; i < f.g.count; i += f.labels.step) {
            const double x = (f.atCentres ? f.xOf(i) : f.front.left() + i * f.fgw) + f.depth;
            Line(c, {x, f.back.top()}, {x, f.back.bottom()});
        }
    }
    if (look.chartType == ChartType::Bar3D) {
        c.setPen(kInk, 1, Qt::SolidLine);
        Line(c, f.front.topLeft(), f.back.topLeft());
        Line(c, f.back.topLeft(), {f.back.left(), f.back.bottom()});
        Line(c, {f.back.left(), f.back.bottom()}, f.back.bottomRight());
        Line(c, f.front.bottomLeft(), {f.back.left(), f.back.bottom()});
        Line(c, f.front.bottomRight(), f.back.bottomRight());
    }
}

// Value labels on the left.
void DrawValueLabels(ChartCanvas& c, const AxisFrame& f, const ChartLook& look, double font) {
    c.setTextColor(kInk);
    for (int k = 0; k <= f.scale.ticks; ++k) {
        const double v = f.scale.tick(k);
        const QString text = ValueText(std::abs(v) < f.scale.step / 1e6 ? 0.0 : v, look);
        const QSizeF size = c.textSize(text);
        c.text({f.front.left() - font * 0.4 - size.width(), f.yOf(v) - size.height() / 2}, text);
    }
}

// The sets stacked from base upwards, each on the one below it.
void DrawAreas(ChartCanvas& c, const AxisFrame& f, const ChartData& d, const ChartLook& look, double base) {
    const Groups& g = f.g;
    std::vector<double> below(Ix(g.count), base);
    for (int s = 0; s < d.sets; ++s) {
        QPolygonF shape;
        std::vector<double> top(below);
        for (int i = 0; i < g.count; ++i) {
            top[Ix(i)] =
                below[Ix(i)] -
                (std::max(0.0, g.value(s, i).value_or(0)) / (f.scale.hi - f.scale.lo)) * f.front.height();
            shape << QPointF(f.xOf(i), top[Ix(i)]);
        }
        for (int i = g.count - 1; i >= 0; --i)
            shape << QPointF(f.xOf(i), below[Ix(i)]);
        c.setPen(kInk, 1, Qt::SolidLine);
        UseFill(c, FillOf(s, look));
        c.polygon(shape);
        below = std::move(top);
    }
}

// A line per set, broken where a point has no value, with markers while
// there is room for them.
void DrawLines(ChartCanvas& c, const AxisFrame& f, const ChartData& d, const ChartLook& look, double font) {
    const Groups& g = f.g;
    for (int s = 0; s < d.sets; ++s) {
        const Fill fill = FillOf(s, look);
        UseLinePen(c, s, look);
        QPolygonF run;
        for (int i = 0; i <= g.count; ++i) {
            const bool has = i < g.count && g.value(s, i).has_value();
            if (has)
                run << QPointF(f.xOf(i), f.yOf(*g.value(s, i)));
            if (!has && !run.isEmpty()) {
                if (run.size() > 1)
                    c.polyline(run);
                run.clear();
            }
        }
        if (f.fgw >= font * 0.8) {
            const double m = std::max(3.0, font * 0.3);
            c.setPen(kInk, 1, Qt::SolidLine);
            UseFill(c, fill.style == Qt::SolidPattern ? fill : Fill{Qt::white, Qt::SolidPattern});
            for (int i = 0; i < g.count; ++i) {
                if (g.value(s, i))
                    c.polygon(Rect(QRectF(f.xOf(i) - m, f.yOf(*g.value(s, i)) - m, 2 * m, 2 * m)));
            }
        }
    }
}

// The sets' bars side by side in each group, from base; a 3D bar gets a top
// and a side.
void DrawBars(ChartCanvas& c, const AxisFrame& f, const ChartData& d, const ChartLook& look, double base) {
    const bool bar3d = look.chartType == ChartType::Bar3D;
    const double fgw = f.fgw;
    const double groupBars = fgw >= 4 ? fgw * 0.75 : fgw;
    const double bw = groupBars / std::max(1, d.sets);
    const bool outline = bw >= 3;
    for (int i = 0; i < f.g.count; ++i) {
        for (int s = 0; s < d.sets; ++s) {
            if (!f.g.value(s, i))
                continue;
            const Fill fill = FillOf(d.sets == 1 ? 0 : s, look);
            const double x = f.front.left() + i * fgw + (fgw - groupBars) / 2 + s * bw;
            const double y = f.yOf(*f.g.value(s, i));
            const QRectF r(QPointF(x, std::min(y, base)), QPointF(x + bw, std::max(y, base)));
            if (outline)
                c.setPen(kInk, 1, Qt::SolidLine);
            else
                c.setPen(kInk, 0, Qt::NoPen);
            UseFill(c, fill);
            c.polygon(Rect(r));
            if (bar3d && r.height() >= 0) {
                const double dd = std::min(f.depth, bw * 0.8);
                const QColor top = look.mono ? QColor(0xE0, 0xE0, 0xE0) : fill.colour.lighter(125);
                const QColor side = look.mono ? QColor(0x90, 0x90, 0x90) : fill.colour.darker(140);
                c.setBrush(top, Qt::SolidPattern);
                c.polygon(QPolygonF{r.topLeft(), r.topLeft() + QPointF(dd, -dd),
                                    r.topRight() + QPointF(dd, -dd), r.topRight()});
                c.setBrush(side, Qt::SolidPattern);
                c.polygon(QPolygonF{r.topRight(), r.topRight() + QPointF(dd, -dd),
                                    r.bottomRight() + QPointF(dd, -dd), r.bottomRight()});
            }
        }
    }
}

// The axes, over the data.
void DrawAxes(ChartCanvas& c, const AxisFrame& f, double base) {
    c.setPen(kInk, 1, Qt::SolidLine);
    Line(c, f.front.topLeft(), f.front.bottomLeft());
    Line(c, {f.front.left(), base}, {f.front.right(), base});
}

// The point labels under the axis, as their plan says.
void DrawPointLabels(ChartCanvas& c, const AxisFrame& f, const ChartData& d, double font) {
    const Groups& g = f.g;
    c.setTextColor(kInk);
    if (f.labels.turned) {
        c.setFont(f.labels.font, false);
        for (int i = 0; i < g.count; ++i) {
            const QString label = d.labels[Ix(g.first[Ix(i)])].trimmed();
            if (label.isEmpty())
                continue;
            const QString text = Fit(c, label, f.labels.length);
            const QSizeF size = c.textSize(text);
            // Read upwards, each label ends under its own bar.
            c.textUp({f.labelX(i) - size.height() / 2, f.front.bottom() + font * 0.4 + size.width()}, text);
        }
        c.setFont(font, false);
        return;
    }
    c.setFont(font, false);
    const int labelStep = f.labels.step;
    const double room = std::max(labelStep * f.fgw * 2 - font, font * 9);
    double lastRight = -1e9;
    for (int i = 0; i < g.count; i += labelStep) {
        const QString label = d.labels[Ix(g.first[Ix(i)])].trimmed();
        if (label.isEmpty())
            continue;
        const QString text = Fit(c, label, room);
        const QSizeF size = c.textSize(text);
        double x = f.labelX(i) - size.width() / 2;
        x = std::clamp(x, f.plot.left() - f.labelW, f.plot.right() + font * 0.5 - size.width());
        if (x < lastRight + font * 0.6)
            continue;
        c.text({x, f.front.bottom() + f.textH / 2 + font * 0.2}, text);
        lastRight = x + size.width();
    }
}

}  // namespace

// A legend row (or rows) of swatches and texts along the bottom; returns the
// height it takes. draw false only measures.
double AxisLegend(ChartCanvas& c, const QRectF& area, const ChartData& d, const ChartLook& look, double font,
                  bool draw) {
    c.setFont(font, false);
    const double sw = font;
    const double gap = font * 0.6;
    const double lineH = LineHeight(c) + 2;
    std::vector<std::pair<QString, double>> items;
    for (int s = 0; s < d.sets; ++s) {
        const QString text = Fit(c, d.legends[Ix(s)], area.width() - sw - 2 * gap);
        items.emplace_back(text, sw + gap + c.textSize(text).width() + 2 * gap);
    }
    // Rows, then each row centred.
    std::vector<std::pair<int, int>> rows;
    double x = 0;
    int start = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (x > 0 && x + items[Ix(i)].second > area.width()) {
            rows.emplace_back(start, i);
            start = i;
            x = 0;
        }
        x += items[Ix(i)].second;
    }
    rows.emplace_back(start, static_cast<int>(items.size()));
    const double height = lineH * static_cast<double>(rows.size());
    if (!draw)
        return height;
    double y = area.bottom() - height;
    for (const auto& [from, to] : rows) {
        double w = 0;
        for (int i = from; i < to; ++i)
            w += items[Ix(i)].second;
        double xi = area.left() + (area.width() - w) / 2;
        for (int i = from; i < to; ++i) {
            const QRectF swatch(xi, y + (lineH - sw) / 2, sw, sw);
            c.setPen(kInk, 1, Qt::SolidLine);
            if (look.chartType == ChartType::Line) {
                UseLinePen(c, i, look);
                Line(c, {swatch.left(), swatch.center().y()}, {swatch.right(), swatch.center().y()});
            } else {
                UseFill(c, FillOf(i, look));
                c.polygon(Rect(swatch));
            }
            c.setTextColor(kInk);
            c.text({xi + sw + gap, y + 1}, items[Ix(i)].first);
            xi += items[Ix(i)].second;
        }
        y += lineH;
    }
    return height;
}

void AxisChart(ChartCanvas& c, const QRectF& plot, const ChartData& d, const ChartLook& look, double font) {
    const ValueScale scale = ScaleOf(d, look.chartType == ChartType::Area);
    const std::optional<AxisFrame> frame = FrameOf(c, plot, d, look, font, scale);
    if (!frame)
        return;
    DrawGrid(c, *frame, look);
    DrawValueLabels(c, *frame, look, font);
    const double base = frame->yOf(std::clamp(0.0, scale.lo, scale.hi));
    if (look.chartType == ChartType::Area)
        DrawAreas(c, *frame, d, look, base);
    else if (look.chartType == ChartType::Line)
        DrawLines(c, *frame, d, look, font);
    else
        DrawBars(c, *frame, d, look, base);
    DrawAxes(c, *frame, base);
    DrawPointLabels(c, *frame, d, font);
}

}  // namespace qv
