#pragma once

#include "graphs/ChartCanvas.h"
#include "graphs/graph_data.h"
#include "graphs/graph_options.h"
#include "model/result.h"

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPainter;

namespace qv {

struct Context;
class GraphOpt;
class QtPrinter;

// The chart control of the graph window: draws the window's chart.
class GraphView final : public QWidget {
    Q_OBJECT
public:
    // decimalPoint: the user's decimal sign, for the value labels.
    GraphView(const ChartData& data, const ChartState& state, QString decimalPoint,
              QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ChartData& data_;
    const ChartState& state_;
    QString decimalPoint_;
};

// The graph window: one chart of the program's data, with File (save as,
// copy, print, exit) and Options (settings, data type) menus. Not modal; it
// deletes itself when closed, and the options dialog with it. With the main
// window as its parent it stays above it.
class TestGrap final : public QMainWindow {
    Q_OBJECT
public:
    // printer: the program's printer, so that its dialog, the printer setup
    // and the last choice hold here too; the window keeps one of its own
    // when null.
    explicit TestGrap(Context& ctx, QtPrinter* printer = nullptr, QWidget* parent = nullptr);
    ~TestGrap() override;

    // Fills the chart with the graph of kind (0 to 6) and shows the window.
    void ShowGraph(int kind);
    // Shows a chart made elsewhere (Labour % by Day) as the graph of kind.
    void ShowChart(int kind, ChartData data);
    void CopyGraph();
    void PrintGraph();
    void SaveGraphAs();
    void CloseGraph();

    // Prints the chart on the printer the print dialog chose, one page per
    // copy; a PDF file is written whole. The error says which printer or
    // file failed and why.
    Status printChart(int copies);

    const ChartData& data() const { return data_; }
    const ChartState& chart() const { return state_; }
    int kind() const { return kind_; }
    // The size the saved pictures get: the chart as it is on screen.
    QSize pictureSize() const;
    ChartLook look(bool forPrint) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawPage(QPainter& painter, const QRectF& page) const;
    // After a dialog: the window manager may have put the main window over us.
    void comeForward();
    void mnuSettings_Click();
    void mnuDataType_Click();

    Context& ctx_;
    ChartData data_;
    ChartState state_;
    int kind_ = -1;
    GraphView* graph_;
    QPointer<GraphOpt> options_;
    std::unique_ptr<QtPrinter> ownPrinter_;
    QtPrinter* printer_;
};

}  // namespace qv
