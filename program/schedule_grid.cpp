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
    std::erase_if(marks_, [end = cells_.size()](const auto& m) { return m.first >= end; });
    std::erase_if(notes_, [end = cells_.size()](const auto& m) { return m.first >= end; });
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
    const size_t at = static_cast<size_t>(row) * kColumns + static_cast<size_t>(col);
    if (text.isEmpty())
        marks_.erase(at);
    if (!notes_.empty())
        notes_.erase(at);
    if (batchDepth_ == 0)
        emit cellChanged(row, col);
}

const QString& ScheduleGrid::sideText(const SideTexts& texts, int row, int col) const {
    if (texts.empty() || row < 0 || row >= rows_ || col < 0 || col >= kColumns)
        return kNoText;
    const auto found = texts.find(static_cast<size_t>(row) * kColumns + static_cast<size_t>(col));
    return found == texts.end() ? kNoText : found->second;
}

void ScheduleGrid::setSideText(SideTexts& texts, int row, int col, const QString& text) {
    if (row < 0 || row >= rows_ || col < 0 || col >= kColumns)
        return;
    const size_t at = static_cast<size_t>(row) * kColumns + static_cast<size_t>(col);
    const auto found = texts.find(at);
    if (text.isEmpty()) {
        if (found == texts.end())
            return;
        texts.erase(found);
    } else if (found == texts.end()) {
        texts.emplace(at, text);
    } else if (found->second == text) {
        return;
    } else {
        found->second = text;
    }
    if (batchDepth_ == 0)
        emit cellChanged(row, col);
}

const QString& ScheduleGrid::mark(int row, int col) const {
    return sideText(marks_, row, col);
}

void ScheduleGrid::setMark(int row, int col, const QString& mark) {
    setSideText(marks_, row, col, mark);
}

const QString& ScheduleGrid::note(int row, int col) const {
    return sideText(notes_, row, col);
}

void ScheduleGrid::setNote(int row, int col, const QString& note) {
    setSideText(notes_, row, col, note);
}

void ScheduleGrid::clearFrom(int firstRow) {
    if (firstRow < 0)
        firstRow = 0;
    const size_t first = static_cast<size_t>(firstRow) * kColumns;
    for (size_t i = first; i < cells_.size(); ++i)
        cells_[i].clear();
    std::erase_if(marks_, [first](const auto& m) { return m.first >= first; });
    std::erase_if(notes_, [first](const auto& m) { return m.first >= first; });
    if (batchDepth_ == 0)
        emit reset();
}

void ScheduleGrid::setSummary(int i, const QString& text) {
    if (i < 0 || i > 2 || summary_[static_cast<size_t>(i)] == text)
        return;
    summary_[static_cast<size_t>(i)] = text;
    if (text.isEmpty())
        summaryMarks_[static_cast<size_t>(i)].clear();
    if (batchDepth_ == 0)
        emit summaryChanged();
}

void ScheduleGrid::setSummaryMark(int i, const QString& mark) {
    if (i < 0 || i > 2 || summaryMarks_[static_cast<size_t>(i)] == mark)
        return;
    summaryMarks_[static_cast<size_t>(i)] = mark;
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
