#pragma once

#include "model/employee_record.h"

#include <QString>

#include <functional>
#include <vector>

namespace qv {

// The sorted employee list of the employee dialogs: display names in the
// order a sorted list box shows them, each tied to its employee-table entry.
// Two employees of one name stay two rows, each acting on its own entry.
class EmployeeList {
public:
    // Entries 0 .. count - 1 of table, sorted by name without regard to case,
    // then by entry.
    // keep, when given, picks the records listed.
    void fill(const std::vector<EmployeeRecord>& table, int count,
              const std::function<bool(const EmployeeRecord&)>& keep = {});

    int size() const { return static_cast<int>(rows_.size()); }
    const QString& name(int row) const { return rows_[static_cast<size_t>(row)].name; }
    // The table entry of a row, -1 for a row outside the list.
    int entry(int row) const;
    // The row of a table entry, -1 when it has none.
    int rowOf(int entry) const;

    // Keeps the list sorted after one entry changed: a new entry (appended to
    // the table), a changed name, a removed entry (later entries move up).
    // Each returns the row the entry now has, -1 after a removal.
    int add(int entry, const EmployeeRecord& record);
    int rename(int entry, const EmployeeRecord& record);
    void remove(int entry);

private:
    struct Row {
        QString name;
        int entry;
    };
    static bool Before(const Row& a, const Row& b);
    int insert(Row row);

    std::vector<Row> rows_;
};

}  // namespace qv
