#pragma once

#include "graphs/ChartCanvas.h"

namespace qv {

// The pie of one set of the chart in cell, flat or with a side wall, with
// its slices' labels around it and the set's name below.
void PieChart(ChartCanvas& c, const QRectF& cell, const ChartData& d, int set, const ChartLook& look,
              double font);

}  // namespace qv
