#pragma once

#include "model/employee_record.h"

#include <cstdint>
#include <span>

namespace qv {

struct Context;

// How the open week follows the employee table: one row per employee, in
// step with EmpCount, so that its file's availability blocks (one per
// table entry) stay where a reader looks for them. Without an open week only
// the count follows.

// What adding a row changed besides the row: the grid's size and the week's
// changed state and history, which taking the row back restores.
struct AddedWeekRow {
    int gridRows = 0;
    bool dirty = false;
    std::uint64_t weekNumber = 0;
    std::uint64_t weekChanges = 0;
};

// A new employee's row at the end of the week: no shifts, its availability.
AddedWeekRow AddWeekRow(Context& ctx, const EmployeeRecord& record);
// Rows for many new employees at once (an import): the grid is sized and
// the totals recomputed once, not once a row.
void AddWeekRows(Context& ctx, std::span<const EmployeeRecord> records);
// Takes the row of a new employee out again (a cancelled Add): the week is
// as it was before AddWeekRow, unchanged if it was.
void TakeBackWeekRow(Context& ctx, std::int16_t empId, const AddedWeekRow& added);
// Shows the row of employee id as record now reads (name, terms, the days
// it is not available). Nothing for an id without a row.
void RefreshWeekRow(Context& ctx, const EmployeeRecord& record);
// After the employee table's availability changed (Temporary Availability,
// an employee's sheet): every row whose availability differs takes the
// table's, and its days without a shift show it again.
void FollowWeekAvailability(Context& ctx);
// The steps kept for undoing edits of the week name rows and departments by
// position: once rows or department indexes moved, the week starts a history
// of its own.
void RestartWeekHistory(Context& ctx);

// Takes the row of employee id out of the week with its shifts, hours and
// coverage; later rows move up.
void RemoveWeekRow(Context& ctx, std::int16_t empId);

}  // namespace qv
