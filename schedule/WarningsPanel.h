#pragma once

#include "schedule/rule_watch.h"

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QTimer>

class QLabel;
class QPushButton;
class QTableView;

namespace qv {

struct Context;

// The open week's warnings as a table: the warning, and whether it was
// accepted. The texts are made only for the rows a view asks for.
class WarningsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WarningsModel(const RuleWatch& watch, QObject* parent = nullptr)
        : QAbstractTableModel(parent), watch_(watch) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void changed(bool listChanged);

private:
    const RuleWatch& watch_;
};

// The Warnings panel: a dock that lists every broken rule of the open week
// while the manager edits it. Enter or a double-click goes to the cell;
// Accept keeps a warning listed as accepted for the week.
class WarningsPanel final : public QDockWidget {
    Q_OBJECT
public:
    explicit WarningsPanel(Context& ctx, QWidget* parent = nullptr);
    ~WarningsPanel() override;

    RuleWatch& watch() { return watch_; }
    QTableView* list() const { return list_; }
    // Checks the week now rather than after the events in the queue.
    void refreshNow();
    // The rules or the employees changed: read them again.
    void reload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Go to this cell of the grid (grid row, column).
    void goToCell(int row, int col);

private:
    void later();
    void goToCurrent();
    void toggleAccepted();
    void showState();

    Context& ctx_;
    RuleWatch watch_;
    WarningsModel* model_;
    QLabel* summary_;
    QTableView* list_;
    QPushButton* accept_;
    QTimer timer_;
    bool marking_ = false;
};

}  // namespace qv
