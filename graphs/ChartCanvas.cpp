#include "graphs/ChartCanvas.h"

#include "graphs/graph_options.h"
#include "model/number_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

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

struct Fill {
    QColor colour;
    Qt::BrushStyle style;
};

// A value label in the user's number form: the digits of the plain form,
// the locale's decimal sign.
QString ValueText(double v, const ChartLook& look) {
    QString text = PlainNumber(v);
    text.replace(QLatin1Char('.'), look.decimalPoint);
    return text;
}

Fill FillOf(int index, const ChartLook& look) {
    if (!look.mono)
        return {kColours[static_cast<size_t>(index) % kColours.size()], Qt::SolidPattern};
    const Qt::BrushStyle style = kPatterns[static_cast<size_t>(index) % kPatterns.size()];
    return {style == Qt::SolidPattern ? QColor(0x80, 0x80, 0x80) : Qt::black, style};
}

void UseFill(ChartCanvas& c, const Fill& f) {
    c.setBrush(f.colour, f.style);
}

QPolygonF Rect(const QRectF& r) {
    return QPolygonF(r);
}

void FillRect(ChartCanvas& c, const QRectF& r, const QColor& colour) {
    c.setPen(colour, 0, Qt::NoPen);
    c.setBrush(colour, Qt::SolidPattern);
    c.polygon(Rect(r));
}

void Line(ChartCanvas& c, QPointF a, QPointF b) {
    c.polyline(QPolygonF{a, b});
}

// The text cut (with "...") to fit width.
QString Fit(const ChartCanvas& c, const QString& text, double width) {
    if (c.textSize(text).width() <= width)
        return text;
    QString t = text.trimmed();
    while (!t.isEmpty() && c.textSize(t + QStringLiteral("...")).width() > width)
        t.chop(1);
    return t.isEmpty() ? QString() : t + QStringLiteral("...");
}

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
    const std::optional<double>& value(int s, int g) const {
        return values[static_cast<size_t>(s) * static_cast<size_t>(count) + static_cast<size_t>(g)];
    }
};

Groups GroupPoints(const ChartData& d, int maxGroups, bool mean) {
    Groups g;
    g.count = std::max(1, std::min(d.points, maxGroups));
    g.first.resize(static_cast<size_t>(g.count));
    g.values.assign(static_cast<size_t>(d.sets) * static_cast<size_t>(g.count), std::nullopt);
    for (int i = 0; i < g.count; ++i)
        g.first[static_cast<size_t>(i)] = static_cast<int>(static_cast<long long>(i) * d.points / g.count);
    for (int s = 0; s < d.sets; ++s) {
        for (int i = 0; i < g.count; ++i) {
            const int end = i + 1 < g.count ? g.first[static_cast<size_t>(i) + 1] : d.points;
            std::optional<double> best;
            double sum = 0;
            int present = 0;
            for (int p = g.first[static_cast<size_t>(i)]; p < end; ++p) {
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
            g.values[static_cast<size_t>(s) * static_cast<size_t>(g.count) + static_cast<size_t>(i)] = best;
        }
    }
    return g;
}

// A legend row (or rows) of swatches and texts along the bottom; returns the
// height it takes. draw false only measures.
double Legend(ChartCanvas& c, const QRectF& area, const ChartData& d, const ChartLook& look, double font,
              bool draw) {
    c.setFont(font, false);
    const double sw = font;
    const double gap = font * 0.6;
    const double lineH = c.textSize(QStringLiteral("Xg")).height() + 2;
    std::vector<std::pair<QString, double>> items;
    for (int s = 0; s < d.sets; ++s) {
        const QString text = Fit(c, d.legends[static_cast<size_t>(s)], area.width() - sw - 2 * gap);
        items.emplace_back(text, sw + gap + c.textSize(text).width() + 2 * gap);
    }
    // Rows, then each row centred.
    std::vector<std::pair<int, int>> rows;
    double x = 0;
    int start = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (x > 0 && x + items[static_cast<size_t>(i)].second > area.width()) {
            rows.emplace_back(start, i);
            start = i;
            x = 0;
        }
        x += items[static_cast<size_t>(i)].second;
    }
    rows.emplace_back(start, static_cast<int>(items.size()));
    const double height = lineH * static_cast<double>(rows.size());
    if (!draw)
        return height;
    double y = area.bottom() - height;
    for (const auto& [from, to] : rows) {
        double w = 0;
        for (int i = from; i < to; ++i)
            w += items[static_cast<size_t>(i)].second;
        double xi = area.left() + (area.width() - w) / 2;
        for (int i = from; i < to; ++i) {
            const QRectF swatch(xi, y + (lineH - sw) / 2, sw, sw);
            c.setPen(kInk, 1, Qt::SolidLine);
            if (look.chartType == ChartType::Line) {
                c.setPen(look.mono ? Qt::black : FillOf(i, look).colour, 2,
                         look.mono ? kDashes[static_cast<size_t>(i) % kDashes.size()] : Qt::SolidLine);
                Line(c, {swatch.left(), swatch.center().y()}, {swatch.right(), swatch.center().y()});
            } else {
                UseFill(c, FillOf(i, look));
                c.polygon(Rect(swatch));
            }
            c.setTextColor(kInk);
            c.text({xi + sw + gap, y + 1}, items[static_cast<size_t>(i)].first);
            xi += items[static_cast<size_t>(i)].second;
        }
        y += lineH;
    }
    return height;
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
    const double textH = c.textSize(QStringLiteral("Xg")).height();
    plan.room = textH * 1.5;
    double widest = 0;
    for (int i = 0; i < g.count; ++i)
        widest = std::max(
            widest,
            c.textSize(d.labels[static_cast<size_t>(g.first[static_cast<size_t>(i)])].trimmed()).width());
    // A group standing for a run of points has no label of its own to keep.
    const bool onePerPoint = g.count == d.points;
    if (onePerPoint && widest <= slot - font * 0.6)
        return plan;
    const double turnedFont = std::min(font, slot * 0.8);
    if (onePerPoint && g.count < kMostTurnedLabels && turnedFont >= kSmallestLabelFont) {
        c.setFont(turnedFont, false);
        if (c.textSize(QStringLiteral("Xg")).height() <= slot) {
            double longest = 0;
            for (int i = 0; i < g.count; ++i)
                longest = std::max(
                    longest,
                    c.textSize(d.labels[static_cast<size_t>(g.first[static_cast<size_t>(i)])].trimmed())
                        .width());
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

void AxisChart(ChartCanvas& c, QRectF plot, const ChartData& d, const ChartLook& look, double font) {
    const bool area = look.chartType == ChartType::Area;
    const bool line = look.chartType == ChartType::Line;
    const bool bar3d = look.chartType == ChartType::Bar3D;

    // The value range; stacked areas add the sets up.
    double lo = 0;
    double hi = 0;
    for (int p = 0; p < d.points; ++p) {
        double stack = 0;
        for (int s = 0; s < d.sets; ++s) {
            const double v = d.value(s, p).value_or(0);
            if (area) {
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
    const double step = NiceStep(hi - lo);
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;

    c.setFont(font, false);
    const double textH = c.textSize(QStringLiteral("Xg")).height();
    // A handful of ticks: the nice step divides the range into about five.
    const int ticks = std::clamp(static_cast<int>(std::lround((hi - lo) / step)), 1, 50);
    auto tick = [&](int k) { return lo + k * step; };
    double labelW = 0;
    for (int k = 0; k <= ticks; ++k)
        labelW = std::max(labelW, c.textSize(ValueText(tick(k), look)).width());
    plot.setLeft(plot.left() + labelW + font * 0.6);
    plot.setRight(plot.right() - font * 0.5);
    if (plot.width() < 10 || plot.height() < 10)
        return;

    // One group per point while each bar keeps a pixel, else runs of points.
    const int perGroup = line || area ? 1 : std::max(1, d.sets);
    const Groups g = GroupPoints(d, std::max(1, static_cast<int>(plot.width()) / perGroup), line || area);
    const double gw = plot.width() / g.count;
    // The point labels sit below the lowest value label, which may reach
    // under the axis; the depth of a 3D chart takes at most this from a slot.
    const double mostDepth = bar3d ? std::min(14.0, std::max(1.0, gw * 0.35)) : 0;
    const LabelPlan labels = PlanLabels(c, d, g, (plot.width() - mostDepth) / g.count, font, plot.height());
    plot.setBottom(plot.bottom() - labels.room - font * 0.3);
    if (plot.height() < 10)
        return;
    const double depth = bar3d ? std::min({14.0, plot.height() * 0.08, std::max(1.0, gw * 0.35)}) : 0;
    const QRectF back = plot.adjusted(depth, 0, 0, -depth);  // the back wall of a 3D chart
    const QRectF front = plot.adjusted(0, depth, -depth, 0);
    auto yOf = [&](double v) { return front.bottom() - (v - lo) / (hi - lo) * front.height(); };
    auto xOf = [&](int group) { return front.left() + (group + 0.5) * (front.width() / g.count); };
    const double fgw = front.width() / g.count;

    const int labelStep = labels.step;

    // Grid lines behind everything.
    c.setPen(kGrid, 1, Qt::SolidLine);
    if (HasHorizontalGrid(look.gridLines)) {
        for (int k = 0; k <= ticks; ++k) {
            const double y = yOf(tick(k)) - depth;
            Line(c, {back.left(), y}, {back.right(), y});
        }
    }
    if (HasVerticalGrid(look.gridLines)) {
        for (int i = 0; i < g.count; i += labelStep) {
            const double x = (line || area ? xOf(i) : front.left() + i * fgw) + depth;
            Line(c, {x, back.top()}, {x, back.bottom()});
        }
    }
    if (bar3d) {
        c.setPen(kInk, 1, Qt::SolidLine);
        Line(c, front.topLeft(), back.topLeft());
        Line(c, back.topLeft(), {back.left(), back.bottom()});
        Line(c, {back.left(), back.bottom()}, back.bottomRight());
        Line(c, front.bottomLeft(), {back.left(), back.bottom()});
        Line(c, front.bottomRight(), back.bottomRight());
    }

    // Value labels on the left.
    c.setTextColor(kInk);
    for (int k = 0; k <= ticks; ++k) {
        const double v = tick(k);
        const QString text = ValueText(std::abs(v) < step / 1e6 ? 0.0 : v, look);
        const QSizeF size = c.textSize(text);
        c.text({front.left() - font * 0.4 - size.width(), yOf(v) - size.height() / 2}, text);
    }

    const double base = yOf(std::clamp(0.0, lo, hi));
    if (area) {
        std::vector<double> below(static_cast<size_t>(g.count), base);
        for (int s = 0; s < d.sets; ++s) {
            QPolygonF shape;
            std::vector<double> top(below);
            for (int i = 0; i < g.count; ++i) {
                top[static_cast<size_t>(i)] =
                    below[static_cast<size_t>(i)] -
                    (std::max(0.0, g.value(s, i).value_or(0)) / (hi - lo)) * front.height();
                shape << QPointF(xOf(i), top[static_cast<size_t>(i)]);
            }
            for (int i = g.count - 1; i >= 0; --i)
                shape << QPointF(xOf(i), below[static_cast<size_t>(i)]);
            c.setPen(kInk, 1, Qt::SolidLine);
            UseFill(c, FillOf(s, look));
            c.polygon(shape);
            below = std::move(top);
        }
    } else if (line) {
        for (int s = 0; s < d.sets; ++s) {
            const Fill f = FillOf(s, look);
            c.setPen(look.mono ? Qt::black : f.colour, 2,
                     look.mono ? kDashes[static_cast<size_t>(s) % kDashes.size()] : Qt::SolidLine);
            QPolygonF run;
            for (int i = 0; i <= g.count; ++i) {
                const bool has = i < g.count && g.value(s, i).has_value();
                if (has)
                    run << QPointF(xOf(i), yOf(*g.value(s, i)));
                if (!has && !run.isEmpty()) {
                    if (run.size() > 1)
                        c.polyline(run);
                    run.clear();
                }
            }
            // Markers while there is room for them.
            if (fgw >= font * 0.8) {
                const double m = std::max(3.0, font * 0.3);
                c.setPen(kInk, 1, Qt::SolidLine);
                UseFill(c, f.style == Qt::SolidPattern ? f : Fill{Qt::white, Qt::SolidPattern});
                for (int i = 0; i < g.count; ++i) {
                    if (g.value(s, i))
                        c.polygon(Rect(QRectF(xOf(i) - m, yOf(*g.value(s, i)) - m, 2 * m, 2 * m)));
                }
            }
        }
    } else {
        const double groupBars = fgw >= 4 ? fgw * 0.75 : fgw;
        const double bw = groupBars / std::max(1, d.sets);
        const bool outline = bw >= 3;
        for (int i = 0; i < g.count; ++i) {
            for (int s = 0; s < d.sets; ++s) {
                if (!g.value(s, i))
                    continue;
                const Fill f = FillOf(d.sets == 1 ? 0 : s, look);
                const double x = front.left() + i * fgw + (fgw - groupBars) / 2 + s * bw;
                const double y = yOf(*g.value(s, i));
                const QRectF r(QPointF(x, std::min(y, base)), QPointF(x + bw, std::max(y, base)));
                if (outline)
                    c.setPen(kInk, 1, Qt::SolidLine);
                else
                    c.setPen(kInk, 0, Qt::NoPen);
                UseFill(c, f);
                c.polygon(Rect(r));
                if (bar3d && r.height() >= 0) {
                    const double dd = std::min(depth, bw * 0.8);
                    const QColor top = look.mono ? QColor(0xE0, 0xE0, 0xE0) : f.colour.lighter(125);
                    const QColor side = look.mono ? QColor(0x90, 0x90, 0x90) : f.colour.darker(140);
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

    // Axes over the data, then the point labels.
    c.setPen(kInk, 1, Qt::SolidLine);
    Line(c, front.topLeft(), front.bottomLeft());
    Line(c, {front.left(), base}, {front.right(), base});
    c.setTextColor(kInk);
    if (labels.turned) {
        c.setFont(labels.font, false);
        for (int i = 0; i < g.count; ++i) {
            const QString label = d.labels[static_cast<size_t>(g.first[static_cast<size_t>(i)])].trimmed();
            if (label.isEmpty())
                continue;
            const QString text = Fit(c, label, labels.length);
            const QSizeF size = c.textSize(text);
            const double cx = line || area ? xOf(i) : front.left() + (i + 0.5) * fgw;
            // Read upwards, each label ends under its own bar.
            c.textUp({cx - size.height() / 2, front.bottom() + font * 0.4 + size.width()}, text);
        }
        c.setFont(font, false);
        return;
    }
    c.setFont(font, false);
    const double room = std::max(labelStep * fgw * 2 - font, font * 9);
    double lastRight = -1e9;
    for (int i = 0; i < g.count; i += labelStep) {
        const QString label = d.labels[static_cast<size_t>(g.first[static_cast<size_t>(i)])].trimmed();
        if (label.isEmpty())
            continue;
        const QString text = Fit(c, label, room);
        const QSizeF size = c.textSize(text);
        const double cx = line || area ? xOf(i) : front.left() + (i + 0.5) * fgw;
        double x = cx - size.width() / 2;
        x = std::clamp(x, plot.left() - labelW, plot.right() + font * 0.5 - size.width());
        if (x < lastRight + font * 0.6)
            continue;
        c.text({x, front.bottom() + textH / 2 + font * 0.2}, text);
        lastRight = x + size.width();
    }
}

QPointF OnEllipse(const QPointF& centre, double rx, double ry, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a)};
}

// The arc from a to b degrees (counter-clockwise as numbers grow).
void Arc(QPolygonF& out, const QPointF& centre, double rx, double ry, double a, double b) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(b - a) / 3.0)));
    for (int i = 0; i <= n; ++i)
        out << OnEllipse(centre, rx, ry, a + (b - a) * i / n);
}

struct Slice {
    double from;  // degrees, clockwise from 12 o'clock as the slices go
    double to;
    int point;  // -1 for a run of slices too thin to show
};

void Pie(ChartCanvas& c, const QRectF& cell, const ChartData& d, int set, const ChartLook& look,
         double font) {
    const bool threeD = look.chartType == ChartType::Pie3D;
    c.setFont(font, false);
    const double textH = c.textSize(QStringLiteral("Xg")).height();
    QRectF room = cell;
    const QString caption = d.sets > 1 ? d.legends[static_cast<size_t>(set)] : QString();
    if (!caption.isEmpty())
        room.setBottom(room.bottom() - textH - 4);
    // Room for the labels around the pie.
    const double labelRoom = std::min(room.width() * 0.22, font * 8);
    const double rx =
        std::max(4.0, std::min(room.width() / 2 - labelRoom, room.height() / (threeD ? 1.3 : 2.0) - textH));
    const double ry = threeD ? rx * 0.55 : rx;
    const double depth = threeD ? rx * 0.16 : 0;
    const QPointF centre(room.center().x(), room.center().y() - depth / 2);

    double total = 0;
    for (int p = 0; p < d.points; ++p)
        total += std::max(0.0, d.value(set, p).value_or(0));
    std::vector<Slice> slices;
    if (total > 0) {
        double at = 0;
        double runFrom = -1;
        for (int p = 0; p < d.points; ++p) {
            const double v = std::max(0.0, d.value(set, p).value_or(0));
            if (v <= 0)
                continue;
            const double sweep = v / total * 360.0;
            if (sweep < 0.75) {
                // Runs of thin slices are gathered into one grey wedge each.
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
        if (runFrom >= 0)
            slices.push_back({runFrom, at, -1});
    }
    auto fillOf = [&](const Slice& s) {
        return s.point < 0 ? Fill{look.mono ? QColor(0xD0, 0xD0, 0xD0) : kMerged, Qt::SolidPattern}
                           : FillOf(s.point, look);
    };
    // Screen angles: 90 at the top, going clockwise as the slices go.
    auto screen = [](double a) { return 90.0 - a; };

    c.setPen(kInk, 1, Qt::SolidLine);
    if (slices.empty()) {
        QPolygonF ring;
        Arc(ring, centre, rx, ry, 0, 360);
        c.setBrush(Qt::white, Qt::NoBrush);
        c.polygon(ring);
    }
    if (threeD) {
        // The side wall of the front half, under the top.
        for (const Slice& s : slices) {
            const double a = std::max(screen(s.to), -180.0 + 0.0);
            const double b = screen(s.from);
            // The part of [a, b] that lies in the front half (-180 .. 0 modulo 360).
            for (double shift : {0.0, -360.0, 360.0}) {
                const double lo = std::max(a + shift, -180.0);
                const double hi = std::min(b + shift, 0.0);
                if (hi <= lo)
                    continue;
                QPolygonF wall;
                Arc(wall, centre, rx, ry, lo, hi);
                QPolygonF lower;
                Arc(lower, centre + QPointF(0, depth), rx, ry, hi, lo);
                wall << lower;
                const Fill f = fillOf(s);
                c.setBrush(look.mono ? QColor(0x90, 0x90, 0x90) : f.colour.darker(140), Qt::SolidPattern);
                c.polygon(wall);
            }
        }
    }
    for (const Slice& s : slices) {
        QPolygonF wedge;
        if (s.to - s.from < 359.99)
            wedge << centre;
        Arc(wedge, centre, rx, ry, screen(s.from), screen(s.to));
        c.setPen(kInk, 1, Qt::SolidLine);
        UseFill(c, fillOf(s));
        c.polygon(wedge);
    }

    // Labels outside the slices that have room, never over one another.
    c.setTextColor(kInk);
    std::vector<QRectF> placed;
    for (const Slice& s : slices) {
        if (s.point < 0)
            continue;
        const QString label = d.labels[static_cast<size_t>(s.point)].trimmed();
        if (label.isEmpty())
            continue;
        const double mid = screen((s.from + s.to) / 2);
        const QPointF edge = OnEllipse(centre, rx + font * 0.4, ry + font * 0.4, mid);
        const QString text = Fit(c, label, labelRoom + rx * 0.6);
        const QSizeF size = c.textSize(text);
        const double cosA = std::cos(mid * std::numbers::pi / 180.0);
        const double sinA = std::sin(mid * std::numbers::pi / 180.0);
        QPointF topLeft(cosA >= 0 ? edge.x() : edge.x() - size.width(), edge.y() - size.height() / 2);
        if (sinA < 0)
            topLeft.ry() += depth;
        topLeft.setX(
            std::clamp(topLeft.x(), cell.left(), std::max(cell.left(), cell.right() - size.width())));
        const QRectF r(topLeft, size);
        if (std::any_of(placed.begin(), placed.end(), [&](const QRectF& o) { return o.intersects(r); }))
            continue;
        placed.push_back(r);
        c.text(topLeft, text);
    }
    if (!caption.isEmpty()) {
        const QString text = Fit(c, caption, cell.width());
        const QSizeF size = c.textSize(text);
        c.text({cell.center().x() - size.width() / 2, cell.bottom() - size.height()}, text);
    }
}

}  // namespace

QFont ChartFont(double pixelHeight, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelHeight))));
    f.setBold(bold);
    return f;
}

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
    FillRect(c, area, Qt::white);
    if (area.width() < 20 || area.height() < 20 || d.points <= 0 || d.sets <= 0)
        return;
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
        const double h = Legend(c, room, d, look, font, false);
        if (h < room.height() / 3) {
            Legend(c, room, d, look, font, true);
            room.setBottom(room.bottom() - h - margin * 0.6);
        }
    }
    if (pie) {
        // One pie per set, side by side in rows.
        const int cols = std::min(d.sets, 3);
        const int rows = (d.sets + cols - 1) / cols;
        const double cw = room.width() / cols;
        const double ch = room.height() / rows;
        for (int s = 0; s < d.sets; ++s)
            Pie(c,
                QRectF(room.left() + (s % cols) * cw, room.top() + static_cast<double>(s / cols) * ch, cw, ch)
                    .adjusted(4, 4, -4, -4),
                d, s, look, font);
        return;
    }
    AxisChart(c, room, d, look, font);
}

void DrawChartPage(QPainter& painter, const QRectF& page, const QSizeF& picture, const ChartData& data,
                   const ChartLook& look) {
    const double scale = std::min(page.width() / picture.width(), page.height() / picture.height());
    painter.save();
    painter.translate(page.left() + (page.width() - picture.width() * scale) / 2, page.top());
    painter.scale(scale, scale);
    PainterCanvas canvas(painter);
    DrawChart(canvas, QRectF(QPointF(0, 0), picture), data, look);
    painter.restore();
}

}  // namespace qv
