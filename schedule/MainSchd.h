#pragma once

#include "program/command_state.h"
#include "schedule/sales.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QTableView;

namespace qv {

struct Context;
class ScheduleModel;
class WeekUndo;

// The schedule window: the summary line and the grid of the open week. It
// shows what the core wrote into the ScheduleGrid and forwards the grid's
// events to the core.
class MainSchd final : public QWidget {
    Q_OBJECT
public:
    explicit MainSchd(Context& ctx, QWidget* parent = nullptr);
    ~MainSchd() override;

    // Where the window's own edits (Change Times) are kept for Undo.
    void setUndo(WeekUndo* undo) { undo_ = undo; }
    QTableView* grid() const { return grid_; }
    // Edit > Find Employee: asks for a name and makes that employee's row
    // current, on the day column in use.
    void findEmployee();
    ScheduleModel* model() const { return model_; }
    // Height of the summary strip above the grid, in pixels.
    int summaryHeight() const { return summaryHeight_; }
    // Height of the strip of each day's labour percentage below the grid.
    int labourStripHeight() const;
    // The open week's expected sales and target read again, after they
    // were changed or another week was opened.
    void reloadSales();

signals:
    // The window was closed and the program is to end.
    void programEnd();
    // An edit from the grid itself (double-click, Enter) may have changed
    // the week.
    void weekEdited();
    // An Edit command chosen from the grid's menu, to run as the Edit menu
    // runs it.
    void commandChosen(qv::Command command);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void currentChanged(const QModelIndex& current);
    void cellClicked();
    void doubleClicked();
    void showContextMenu(const QPoint& globalPos);
    void showSummary();
    void layoutSummary();
    void placeParts();
    void showCaption(const QString& caption);
    void sizeColumns();
    void showLabour();
    void placeLabourDays();

    Context& ctx_;
    WeekUndo* undo_ = nullptr;
    ScheduleModel* model_;
    QTableView* grid_ = nullptr;
    QTableView* fixed_;   // column 0, frozen while the grid scrolls sideways
    QTableView* top_;     // the rows above the employees, frozen while it scrolls down
    QTableView* corner_;  // their labels, where the two meet
    std::array<QTableView*, 4> frozenAndGrid() const { return {grid_, fixed_, top_, corner_}; }
    std::array<QLabel*, 3> values_{};
    // Beside the Variance box while the week is over budget: a sign and
    // words, not colour alone.
    QLabel* overIcon_ = nullptr;
    QLabel* over_ = nullptr;
    struct SummaryPiece {
        QLabel* label;
        int leftTwips;
        int widthTwips;  // 0: as wide as its text
    };
    std::vector<SummaryPiece> summary_;  // left to right
    size_t labourFirst_ = 0;             // the first piece of the labour figures
    int summaryHeight_ = 0;
    // The week's labour percentage beside Variance, marked with a sign and
    // words above the target; each day's in a strip under the grid, at its
    // day's column, so that the grid's own rows stay as they are.
    QLabel* labourWeek_ = nullptr;
    QLabel* aboveIcon_ = nullptr;
    QLabel* above_ = nullptr;
    QWidget* labourDays_ = nullptr;
    std::array<QLabel*, 8> labourDay_{};  // the caption, then Sunday to Saturday
    WeekSalesPlan plan_;
    QString lastFind_;
};

}  // namespace qv
