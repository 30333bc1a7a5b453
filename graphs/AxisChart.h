#pragma once

#include "graphs/ChartCanvas.h"

namespace qv {

// The legend of an axis chart along the bottom of area: rows of swatches
// and texts. Returns the height it takes; draw false only measures.
double AxisLegend(ChartCanvas& c, const QRectF& area, const ChartData& d, const ChartLook& look, double font,
                  bool draw);

// A bar, 3D bar, line or area chart in plot: the value scale, the frame of
// its axes, then grid, value labels, the data, the axes and the point labels.
void AxisChart(ChartCanvas& c, const QRectF& plot, const ChartData& d, const ChartLook& look, double font);

}  // namespace qv
