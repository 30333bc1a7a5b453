/*
 * Translates between the choices a user makes for a graph and the codes the chart works with, and
 * settles where a graph is saved. Dialog rows and grid settings become numbers, the open week
 * decides which graphs are offered, and the drawing mode decides the file type proposed. Nothing
 * is written to disk here; the caller gets a path or nothing.
 */
#include "graphs/graph_options.h"

#include "graphs/graph_data.h"
#include "model/tables.h"
#include "program/command_state.h"
#include "program/context.h"
#include "program/prompts.h"

#include <QFileInfo>

namespace qv {

int ChartTypeOfRow(int row) {
    if (row < 0 || row >= static_cast<int>(kChartTypeRows.size()))
        return ChartType::Bar2D;
    return kChartTypeRows[static_cast<size_t>(row)].code;
}

// Each direction has its own bit, so both together give 3 and vertical lines alone give 2. The two
// functions below read the bits back and must use the same values.
int GridLinesCode(bool horizontal, bool vertical) {
    return (horizontal ? 1 : 0) + (vertical ? 2 : 0);
}

bool HasHorizontalGrid(int code) {
    return (code & 1) != 0;
}

bool HasVerticalGrid(int code) {
    return (code & 2) != 0;
}

// The position of a row is its GraphKind number, so the order must match those constants. The week
// graphs come last, and leaving them out does not move the other two.
QStringList GraphDataRows(const Context& ctx) {
    QStringList rows{QStringLiteral("Department Budgets"), QStringLiteral("Department Employees")};
    if (ctx.commands.enabled(Command::EmpPay)) {
        rows << QStringLiteral("Employee Hours") << QStringLiteral("Employee Pay")
             << QStringLiteral("Shift Coverage") << QStringLiteral("Shift Requirements")
             << QStringLiteral("Shift Req. vs. Coverage");
    }
    return rows;
}

int DrawModeForKind(const Context& ctx, int kind) {
    return kind == GraphKind::ShiftCoverage ? DrawMode::Metafile : ctx.t.GraphDrawMode;
}

std::optional<QString> ChooseGraphFile(Context& ctx, int drawMode) {
    FileDialogOptions o;
    o.title = QStringLiteral("Save As");
    // Lower case, as on every other file of ours; the file dialog also puts
    // the filter's first pattern on a name whose filter the user changes.
    if (WritesMetafile(drawMode)) {
        o.defaultExt = QStringLiteral("wmf");
        o.filter = QStringLiteral("Windows Metafiles (*.wmf)|*.wmf|All Files (*.*)|*.*");
    } else {
        o.defaultExt = QStringLiteral("bmp");
        o.filter = QStringLiteral("Windows Bitmaps (*.bmp)|*.bmp|All Files (*.*)|*.*");
    }
    std::optional<QString> path = ctx.prompts.saveFile(o);
    // An empty path is treated like a cancelled dialog.
    if (!path || path->isEmpty())
        return std::nullopt;
    if (QFileInfo::exists(*path)) {
        // The second button, No, is the default, so pressing Enter by habit does not agree to
        // overwriting.
        const int answer = ctx.prompts.messageBox(QStringLiteral("Overwrite existing file?"),
                                                  Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2);
        // Cancel ends the save just as No does; the file dialog is not shown again.
        if (answer != Msg::IdYes)
            return std::nullopt;
    }
    return path;
}

}  // namespace qv
