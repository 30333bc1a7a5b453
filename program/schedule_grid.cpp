#include "program/schedule_grid.h"

namespace qv {

namespace {
const QString kNoText;
}

ScheduleGrid::ScheduleGrid() = default;

void ScheduleGrid::setRowCount(int rows) {
    if (rows < 0)
        rows = 0;
    if (rows == rows_)
        return;
    const int old = rows_;
    cells_.resize(static_cast<size_t>(rows) * kColumns);
    rows_ = rows;
    if (batchDepth_ == 0)
        emit rowCountChanged(old, rows);
}

const QString& ScheduleGrid::text(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= kColumns)
        return kNoText;
    return cells_[static_cast<size_t>(row) * kColumns + static_cast<size_t>(col)];
}

void ScheduleGrid::setText(int row, int col, const QString& text) {
    if (row < 0 || row >= rows_ || col < 0 || col >= kColumns)
        return;
    QString& cell = cells_[static_cast<size_t>(row) * kColumns + static_cast<size_t>(col)];
    if (cell == text)
        return;
    cell = text;
    if (batchDepth_ == 0)
        emit cellChanged(row, col);
}

void ScheduleGrid::clearFrom(int firstRow) {
    if (firstRow < 0)
        firstRow = 0;
    for (size_t i = static_cast<size_t>(firstRow) * kColumns; i < cells_.size(); ++i)
        cells_[i].clear();
    if (batchDepth_ == 0)
        emit reset();
}

void ScheduleGrid::setSummary(int i, const QString& text) {
    if (i < 0 || i > 2 || summary_[static_cast<size_t>(i)] == text)
        return;
    summary_[static_cast<size_t>(i)] = text;
    if (batchDepth_ == 0)
        emit summaryChanged();
}

void ScheduleGrid::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    emit captionChanged(caption_);
}

ScheduleGrid::Batch::Batch(ScheduleGrid& grid) : grid_(grid) {
    ++grid_.batchDepth_;
}

ScheduleGrid::Batch::~Batch() {
    if (--grid_.batchDepth_ == 0) {
        emit grid_.reset();
        emit grid_.summaryChanged();
    }
}

}  // namespace qv
