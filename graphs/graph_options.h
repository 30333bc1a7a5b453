#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qv {

struct Context;

// Chart type codes of the chart control.
namespace ChartType {
inline constexpr int Pie2D = 1;
inline constexpr int Pie3D = 2;
inline constexpr int Bar2D = 3;
inline constexpr int Bar3D = 4;
inline constexpr int Line = 6;
inline constexpr int Area = 8;
}  // namespace ChartType

// Drawing modes of the chart control.
namespace DrawMode {
inline constexpr int Metafile = 2;
inline constexpr int Bitmap = 3;
}  // namespace DrawMode

// What the graph window's chart holds besides its data: type, grid lines
// (1 horizontal + 2 vertical) and the drawing mode of its last drawing,
// which decides the file type of Save As.
struct ChartState {
    int chartType = ChartType::Bar2D;
    int gridLines = 1;
    int drawMode = DrawMode::Metafile;
};

struct ChartTypeRow {
    const char* text;
    int code;
};
// The options dialog's chart type list, row by row.
inline constexpr std::array<ChartTypeRow, 6> kChartTypeRows{{{"2D Pie", ChartType::Pie2D},
                                                             {"3D Pie", ChartType::Pie3D},
                                                             {"2D Bar", ChartType::Bar2D},
                                                             {"3D Bar", ChartType::Bar3D},
                                                             {"Line", ChartType::Line},
                                                             {"Area", ChartType::Area}}};
// The row the options dialog selects when it loads.
inline constexpr int kFirstChartTypeRow = 2;

// The chart type of a list row; 2D bar for a row outside the list.
int ChartTypeOfRow(int row);
int GridLinesCode(bool horizontal, bool vertical);
bool HasHorizontalGrid(int code);
bool HasVerticalGrid(int code);

// The data type list: the two department graphs, and the five week graphs
// when a week is open (the employee pay graph command is enabled).
QStringList GraphDataRows(const Context& ctx);

// The drawing mode a graph kind is drawn with: the shift coverage graph
// always as a metafile, the others as GraphDrawMode says.
int DrawModeForKind(const Context& ctx, int kind);

// Save As up to the writing: the file dialog for the drawing mode's file
// type and the overwrite question. The path to write, or nothing when the
// user cancelled or answered No.
std::optional<QString> ChooseGraphFile(Context& ctx, int drawMode);
// Whether the drawing mode writes a metafile (else a bitmap).
inline bool WritesMetafile(int drawMode) {
    return drawMode == DrawMode::Metafile;
}

}  // namespace qv
