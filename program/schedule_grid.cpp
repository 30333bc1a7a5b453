/*
 * Holds the texts of the grid in one flat array, row after row, and signals changes to whoever
 * shows them. Marks and notes lie in maps under the same cell index, with a bit in sides_ for each
 * entry; the bits and maps must change together. Setters return early when nothing changes, and
 * while a Batch lives the cell, row and summary signals are held back.
 */
#include "program/schedule_grid.h"

#include <algorithm>

namespace qv {

namespace {
// Returned by reference for cells out of range or without a side text, so it must outlive the
// calls.
const QString kNoText;
}

ScheduleGrid::ScheduleGrid() = default;

void ScheduleGrid::setRowCount(int rows) {
    if (rows < 0)
        rows = 0;
    if (rows == rows_)
        return;
    const int old = rows_;
    const size_t end = static_cast<size_t>(rows) * kColumns;
    // Going from 20 rows to 10 gives end 150, and marks and notes from index 150 on are dropped.
    // Left in the maps, they would come back once the grid grew again, since emplace in
    // setSideText does not replace an existing entry.
    if (end < cells_.size())
        dropSideTexts(end);
    cells_.resize(end);
    sides_.resize(end);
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
    // Writing the same text again is no change, so the note stays.
    if (cell == text)
        return;
    cell = text;
    const size_t at = static_cast<size_t>(row) * kColumns + static_cast<size_t>(col);
    // A new text drops the note; an emptied cell its mark too.
    if (std::uint8_t& side = sides_[at]; side != 0) {
        if ((side & kNoted) != 0)
            notes_.erase(at);
        if (text.isEmpty() && (side & kMarked) != 0)
            marks_.erase(at);
        // With both bits set, side is 3: a new text leaves 1, the mark, and an emptied cell leaves
        // 0.
        side = text.isEmpty() ? 0 : side & kMarked;
    }
    if (batchDepth_ == 0)
        emit cellChanged(row, col);
}

const QString& ScheduleGrid::sideText(const SideTexts& texts, SideBit bit, int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= kColumns)
        return kNoText;
    const size_t at = static_cast<size_t>(row) * kColumns + static_cast<size_t>(col);
    if ((sides_[at] & bit) == 0)
        return kNoText;
    const auto found = texts.find(at);
    return found == texts.end() ? kNoText : found->second;
}

void ScheduleGrid::setSideText(SideTexts& texts, SideBit bit, int row, int col, const QString& text) {
    if (row < 0 || row >= rows_ || col < 0 || col >= kColumns)
        return;
    const size_t at = static_cast<size_t>(row) * kColumns + static_cast<size_t>(col);
    std::uint8_t& side = sides_[at];
    if (text.isEmpty()) {
        if ((side & bit) == 0)
            return;
        texts.erase(at);
        side &= ~bit & 0xFF;
    } else if ((side & bit) == 0) {
        // A clear bit promises that the map has no entry here, so emplace is sure to insert.
        texts.emplace(at, text);
        side |= bit;
    } else if (QString& kept = texts[at]; kept == text) {
        return;
    } else {
        kept = text;
    }
    if (batchDepth_ == 0)
        emit cellChanged(row, col);
}

const QString& ScheduleGrid::mark(int row, int col) const {
    return sideText(marks_, kMarked, row, col);
}

void ScheduleGrid::setMark(int row, int col, const QString& mark) {
    setSideText(marks_, kMarked, row, col, mark);
}

const QString& ScheduleGrid::note(int row, int col) const {
    return sideText(notes_, kNoted, row, col);
}

void ScheduleGrid::setNote(int row, int col, const QString& note) {
    setSideText(notes_, kNoted, row, col, note);
}

void ScheduleGrid::dropSideTexts(size_t first) {
    std::erase_if(marks_, [first](const auto& m) { return m.first >= first; });
    std::erase_if(notes_, [first](const auto& m) { return m.first >= first; });
    // A first row beyond the grid gives an index past the end; min turns that into an empty range.
    std::fill(sides_.begin() + static_cast<std::ptrdiff_t>(std::min(first, sides_.size())), sides_.end(),
              std::uint8_t{0});
}

// The rows themselves stay; only their contents go.
void ScheduleGrid::clearFrom(int firstRow) {
    if (firstRow < 0)
        firstRow = 0;
    const size_t first = static_cast<size_t>(firstRow) * kColumns;
    for (size_t i = first; i < cells_.size(); ++i)
        cells_[i].clear();
    dropSideTexts(first);
    if (batchDepth_ == 0)
        emit reset();
}

void ScheduleGrid::setSummary(int i, const QString& text) {
    if (i < 0 || i > 2 || summary_[static_cast<size_t>(i)] == text)
        return;
    summary_[static_cast<size_t>(i)] = text;
    // A summary value that is emptied loses its warning, as a cell does.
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
    // The caption is signalled even during a Batch, because the closing signals do not cover it.
    emit captionChanged(caption_);
}

ScheduleGrid::Batch::Batch(ScheduleGrid& grid) : grid_(grid) {
    ++grid_.batchDepth_;
}

ScheduleGrid::Batch::~Batch() {
    // With nested batches only the step from 1 to 0 signals. Both signals are sent whether or not
    // anything was written, and reset() also stands in for a held-back rowCountChanged.
    if (--grid_.batchDepth_ == 0) {
        emit grid_.reset();
        emit grid_.summaryChanged();
    }
}

}  // namespace qv
