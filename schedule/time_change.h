#pragma once

#include <QString>

#include <array>
#include <optional>

namespace qv {

struct Context;

// What the Change Times dialog does with the grid's current cell. Loading
// takes the cell's shift out of the employee's hours and the day's count;
// OK puts the chosen shift in, Cancel puts the old one back. Until one of
// them runs the edited cell is out of the totals; an edit dropped without
// either (the dialog destroyed) counts as Cancel so the totals stay whole.
class TimeChange {
public:
    explicit TimeChange(Context& ctx);
    ~TimeChange();
    TimeChange(const TimeChange&) = delete;
    TimeChange& operator=(const TimeChange&) = delete;

    // False when the current cell is no day cell of an employee row; then
    // OK and Cancel change nothing.
    bool valid() const { return e_ >= 0; }
    int employee() const { return e_; }
    int day() const { return d_; }

    // The list entries to select at load: the cell's start and end slots
    // (0 and 0 for a cell without a shift).
    int startIndex() const;
    int endIndex() const;

    // The 49 entries of both lists, list index = slot.
    static std::array<QString, 49> ListTexts();

    // Why OK with these two list indexes is refused, if it is: a shift that
    // does not end after it starts would count negative or empty hours and,
    // for the latter, coverage without anyone working.
    static std::optional<QString> Refusal(int startSlot, int endSlot);

    // OK with the two list indexes as chosen; false, with nothing changed and
    // the edit still open, when Refusal names a reason.
    bool accept(int startSlot, int endSlot);
    void cancel();

private:
    void giveBack();

    Context& ctx_;
    int e_ = -1;
    int d_ = -1;
    bool open_ = false;
};

}  // namespace qv
