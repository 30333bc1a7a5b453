/*
 * Keeps a name-sorted index over an employee table, each row pairing a display name with its
 * entry, the record's position in that table. fill builds it; later edits keep the order of
 * Before, which insert's binary search relies on. Removing a record from the table must be matched
 * by remove, or later entries point at the wrong records.
 */
#include "people/employee_list.h"

#include "model/format.h"

#include <algorithm>

namespace qv {

bool EmployeeList::Before(const Row& a, const Row& b) {
    if (const int c = a.name.compare(b.name, Qt::CaseInsensitive); c != 0)
        return c < 0;
    // Names differing only in case still get a fixed order; exact duplicates fall to the entry.
    if (const int c = a.name.compare(b.name, Qt::CaseSensitive); c != 0)
        return c < 0;
    return a.entry < b.entry;
}

void EmployeeList::fill(const std::vector<EmployeeRecord>& table, int count,
                        const std::function<bool(const EmployeeRecord&)>& keep) {
    // A count of 12 over 10 records reads 10; a negative one reads none.
    const int n = std::clamp(count, 0, static_cast<int>(table.size()));
    rows_.clear();
    rows_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!keep || keep(table[static_cast<size_t>(i)]))
            rows_.push_back(Row{DisplayName(table[static_cast<size_t>(i)]), i});
    }
    std::sort(rows_.begin(), rows_.end(), Before);
}

int EmployeeList::entry(int row) const {
    return row >= 0 && row < size() ? rows_[static_cast<size_t>(row)].entry : -1;
}

int EmployeeList::rowOf(int entry) const {
    const auto it =
        std::find_if(rows_.begin(), rows_.end(), [entry](const Row& r) { return r.entry == entry; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int EmployeeList::insert(Row row) {
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), row, Before);
    return static_cast<int>(rows_.insert(at, std::move(row)) - rows_.begin());
}

int EmployeeList::add(int entry, const EmployeeRecord& record) {
    return insert(Row{DisplayName(record), entry});
}

int EmployeeList::rename(int entry, const EmployeeRecord& record) {
    const int row = rowOf(entry);
    // An entry without a row, such as one keep left out, is simply added.
    if (row >= 0)
        rows_.erase(rows_.begin() + row);
    return insert(Row{DisplayName(record), entry});
}

// Removing entry 3 turns 4 into 3, even when 3 has no row.
void EmployeeList::remove(int entry) {
    const int row = rowOf(entry);
    if (row >= 0)
        rows_.erase(rows_.begin() + row);
    // Later entries moved up one place in the table; ties keep their order.
    for (Row& r : rows_)
        if (r.entry > entry)
            --r.entry;
}

}  // namespace qv
