#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qv {

// What the schedule window shows, as texts: the grid's cells, the three
// values of the summary line and the window caption. The core writes it cell
// by cell; the window shows it through a table model and never derives a
// text of its own.
class ScheduleGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int kColumns = 15;
    // The columns of an employee's row: the name, the seven days, then the
    // figures and terms.
    static constexpr int kFirstDayCol = 1;
    static constexpr int kLastDayCol = 7;
    static constexpr int kHoursCol = 8;
    static constexpr int kWageCol = 9;
    static constexpr int kPayCol = 10;
    static constexpr int kFullPartCol = 11;
    static constexpr int kPayTypeCol = 12;
    static constexpr int kSchedTypeCol = 13;

    ScheduleGrid();

    int rowCount() const { return rows_; }
    // Grows or shrinks the grid; rows that stay keep their texts.
    void setRowCount(int rows);

    const QString& text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Empties every cell of rows firstRow to the last, in all columns.
    void clearFrom(int firstRow);

    // A warning about a cell (an employee's overtime), in words; empty for
    // none. The window shows it beside the text, never in it, so printouts,
    // exports and the stored week are the same with and without it. An
    // emptied cell loses its mark.
    const QString& mark(int row, int col) const;
    void setMark(int row, int col, const QString& mark);

    // Why a cell reads as it does (the days an employee is not available),
    // in words, for the tool tip and the screen reader; no warning. It
    // belongs to the text it was written with: a new text drops it.
    const QString& note(int row, int col) const;
    void setNote(int row, int col, const QString& note);

    // The summary line: budget, actual, variance.
    const QString& summary(int i) const { return summary_[static_cast<size_t>(i)]; }
    void setSummary(int i, const QString& text);
    // A warning about a value of the summary line (over budget), as mark().
    const QString& summaryMark(int i) const { return summaryMarks_[static_cast<size_t>(i)]; }
    void setSummaryMark(int i, const QString& mark);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The grid's current cell, kept up to date by the window.
    int currentRow = 0;
    int currentCol = 0;

    // While a Batch lives, cell writes send no signal of their own; the
    // outermost Batch sends one reset() when it ends. Building a whole week
    // uses it, single edits do not.
    class Batch {
    public:
        explicit Batch(ScheduleGrid& grid);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ScheduleGrid& grid_;
    };

signals:
    void cellChanged(int row, int col);
    void rowCountChanged(int oldRows, int newRows);
    void summaryChanged();
    void captionChanged(const QString& caption);
    void reset();

private:
    // Few cells are marked or noted: their texts are kept by cell index, and
    // a bit of each cell says which of them it has, so that writing a cell
    // that has none looks nothing up.
    using SideTexts = std::unordered_map<std::size_t, QString>;
    enum SideBit : std::uint8_t { kMarked = 1, kNoted = 2 };
    const QString& sideText(const SideTexts& texts, SideBit bit, int row, int col) const;
    void setSideText(SideTexts& texts, SideBit bit, int row, int col, const QString& text);
    void dropSideTexts(std::size_t first);

    int rows_ = 0;
    std::vector<QString> cells_;
    std::vector<std::uint8_t> sides_;
    SideTexts marks_;
    SideTexts notes_;
    std::array<QString, 3> summary_;
    std::array<QString, 3> summaryMarks_;
    QString caption_;
    int batchDepth_ = 0;
};

// What the totals routine last wrote into each employee row, so that an edit
// rewrites only the rows whose figures changed.
struct TotalsCache {
    struct Row {
        double hours = 0;
        double pay = 0;
        bool shown = false;
    };
    std::vector<Row> rows;
    // The status panel shows the week's shortage summary, so a week no
    // longer marked takes it away. Clearing the rows leaves it: the panel
    // still shows what it showed.
    bool summaryShown = false;
    void clear() { rows.clear(); }
};

}  // namespace qv
