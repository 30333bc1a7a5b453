#pragma once

#include "model/result.h"

#include <QtGlobal>

#include <unordered_set>

namespace qv {

class Database;

// Leavers kept in the employee file, so that past weeks keep their names and
// pay, but left out of new weeks, automatic filling and the lists.
Result<std::unordered_set<int>> ArchivedEmployees(Database& db);
// Errors when the employee already is, or is not, archived.
Status ArchiveEmployee(Database& db, int empId, qint64 nowMs);
Status RestoreEmployee(Database& db, int empId);

}  // namespace qv
