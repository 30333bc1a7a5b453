#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace qv {

struct Context;
struct ChartState;

// The Graph Options dialog: chart type, grid lines, file type and print
// type. OK and Cancel hide it; it keeps its controls as last left until the
// graph window closes.
class GraphOpt final : public QDialog {
    Q_OBJECT
public:
    GraphOpt(Context& ctx, ChartState& chart, QWidget* parent = nullptr);

signals:
    // OK set the chart and the graph settings; the chart is to be redrawn.
    void applied();

private:
    void Command1_Click(int index);

    Context& ctx_;
    ChartState& chart_;
    QComboBox* combo_;
    std::array<QRadioButton*, 4> option_{};
    std::array<QCheckBox*, 2> check_{};
};

}  // namespace qv
