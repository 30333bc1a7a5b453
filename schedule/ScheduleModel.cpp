/*
 * Answers the views role by role from the grid's current contents, and words cells for screen
 * readers. The three handlers at the end turn the grid's signals into the notifications Qt
 * expects. Requests are checked against rows_ and not the grid's own count, since the grid may
 * already have changed while the views still work with the old number. After construction rows_
 * changes only between a begin call and its matching end call.
 */
#include "schedule/ScheduleModel.h"

#include "model/format.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include <algorithm>

namespace qv {

namespace {
// The heading row is not counted: 5 grid rows give 4 model rows, 1 gives 0, and an empty grid
// gives 0 instead of -1.
int ModelRows(int gridRows) {
    return std::max(0, gridRows - 1);
}
}  // namespace

// The count is read here because rows present before the connections are made send no signal. The
// grid is held by reference and must outlive the model.
ScheduleModel::ScheduleModel(const ScheduleGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(ModelRows(grid.rowCount())) {
    connect(&grid_, &ScheduleGrid::cellChanged, this, &ScheduleModel::cellChanged);
    connect(&grid_, &ScheduleGrid::rowCountChanged, this, &ScheduleModel::rowCountChanged);
    connect(&grid_, &ScheduleGrid::reset, this, &ScheduleModel::gridReset);
}

int ScheduleModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : rows_;
}

int ScheduleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ScheduleGrid::kColumns;
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_)
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return grid_.text(GridRow(index.row()), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::AlignVCenter | (GridColumnRightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
        case Qt::ForegroundRole:
            // Short coverage stands out in colour as well as by its mark.
            if (IsShortCoverageCell(grid_, GridRow(index.row()), index.column()))
                return QBrush(QColor(0xB0, 0x00, 0x00));
            // The "not available" mark is a hint, not an entry: muted.
            if (const QString& text = grid_.text(GridRow(index.row()), index.column());
                text == kUnavailableMark || text == kDayOffMark)
                return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
            // An empty value leaves the colour to the view.
            return {};
        case Qt::AccessibleTextRole:
            return accessibleText(GridRow(index.row()), index.column());
        case Qt::DecorationRole:
            // Short coverage carries its mark in its text already; the sign
            // would only take the room its counts need.
            if (!markIcon_.isNull() && !grid_.mark(GridRow(index.row()), index.column()).isEmpty() &&
                !IsShortCoverageCell(grid_, GridRow(index.row()), index.column()))
                return markIcon_;
            return {};
        // The first text found wins: a mark goes before a note, and a note before the coverage
        // sentence. Both roles share the answer, so a screen reader gets the words the tool tip
        // shows.
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            if (const QString& mark = grid_.mark(GridRow(index.row()), index.column()); !mark.isEmpty())
                return mark;
            if (const QString& note = grid_.note(GridRow(index.row()), index.column()); !note.isEmpty())
                return note;
            if (IsShortCoverageCell(grid_, GridRow(index.row()), index.column()))
                return tr("Below the requirement");
            return {};
        default:
            return {};
    }
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= ScheduleGrid::kColumns)
            return {};
        if (role == Qt::DisplayRole)
            return grid_.text(0, section);
        // Headings line up with their numbers.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (GridColumnRightAligned(section) ? Qt::AlignRight : Qt::AlignLeft));
        return {};
    }
    // Row headings are left to the base class, which numbers the sections from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

// What a screen reader says for a cell: the row's label (the employee),
// the column's heading (the day) and the text without its padding blanks;
// the "**" mark is said in words.
QString ScheduleModel::accessibleText(int row, int col) const {
    QString text = grid_.text(row, col).simplified();
    if (text == QLatin1String("**"))
        text = QStringLiteral("not available");
    else if (text == kDayOffMark.simplified())
        text = QStringLiteral("time off");
    // Column 0 is the row's label itself; going on would say it twice.
    if (col == 0)
        return text;
    // Label "A", heading "Mon" and text "9-5" become "A, Mon, 9-5". An empty part is left out with
    // its comma, so a blank cell still tells its row and day.
    QStringList parts;
    const QString label = grid_.text(row, 0).simplified();
    if (!label.isEmpty())
        parts << label;
    if (!grid_.text(0, col).isEmpty())
        parts << grid_.text(0, col);
    if (!text.isEmpty())
        parts << text;
    return parts.join(QStringLiteral(", "));
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the editable flag the views open no editor in a cell; edits have to reach the grid
    // by another way.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ScheduleModel::cellChanged(int row, int col) {
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const int r = ModelRow(row);
    // A row the views have not been told of is skipped. They read its texts when rowCountChanged
    // inserts it.
    if (r < 0 || r >= rows_)
        return;
    const QModelIndex i = index(r, col);
    // The text, or the mark beside it.
    emit dataChanged(i, i);
}

// Rows come and go at the end only. The difference is taken from rows_, the count the views know,
// and not from oldRows, which serves just for the headings.
void ScheduleModel::rowCountChanged(int oldRows, int newRows) {
    // The heading row itself appears or vanishes here. Going from 0 to 1 grid rows inserts no
    // model row, so this signal is the only notice the views get.
    if ((oldRows == 0) != (newRows == 0))
        emit headerDataChanged(Qt::Horizontal, 0, ScheduleGrid::kColumns - 1);
    const int target = ModelRows(newRows);
    if (target > rows_) {
        // Both ends are inclusive: growing from 3 to 5 model rows announces rows 3 to 4.
        beginInsertRows({}, rows_, target - 1);
        rows_ = target;
        endInsertRows();
    } else if (target < rows_) {
        // Shrinking from 5 to 3 removes rows 3 to 4. The views must hear of it before rows_ drops.
        beginRemoveRows({}, target, rows_ - 1);
        rows_ = target;
        endRemoveRows();
    }
}

// For changes too wide to tell cell by cell. The views drop their indexes, current cell and
// selection, so anything that needs those has to set them again.
void ScheduleModel::gridReset() {
    beginResetModel();
    rows_ = ModelRows(grid_.rowCount());
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, ScheduleGrid::kColumns - 1);
}

}  // namespace qv
