#pragma once

#include <QAbstractTableModel>
#include <QIcon>

namespace qv {

class ScheduleGrid;

// The schedule grid as a table model. Grid row 0 (the headings) is the
// horizontal header; grid row r >= 1 is model row r - 1. The model holds no
// texts of its own: every call reads the grid, and the grid's signals become
// the model's (one cell, rows added or removed, or a reset).
class ScheduleModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScheduleModel(const ScheduleGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What a cell with a warning (the grid's mark) shows beside its text;
    // the mark's words are its tool tip and its accessible description.
    void setMarkIcon(const QIcon& icon) { markIcon_ = icon; }

    static int GridRow(int modelRow) { return modelRow + 1; }
    static int ModelRow(int gridRow) { return gridRow - 1; }

private:
    QString accessibleText(int row, int col) const;
    void cellChanged(int row, int col);
    void rowCountChanged(int oldRows, int newRows);
    void gridReset();

    const ScheduleGrid& grid_;
    QIcon markIcon_;
    // The row count the views were last told of; the grid has already
    // changed when its signal arrives.
    int rows_ = 0;
};

}  // namespace qv
