#pragma once

#include "model/result.h"

#include <memory>

namespace qv {

class Database;
struct Context;

// The data folder's database for a command that writes to it, created when
// there is none yet. With askToReplace, a file that cannot be read (damaged,
// or of a newer version) is the user's to decide about: moved aside for an
// empty one, or kept as it is, which is the error.
Result<std::unique_ptr<Database>> OpenDataDatabase(Context& ctx, bool askToReplace = false);

// What the open week and the lists need of the database, read again for each
// week built, so that another program's changes are seen. A data folder
// without a database has no time off and no archived employees; reading
// never creates it. On an error the tables hold none.
Status LoadWeekDaysOff(Context& ctx);
Status LoadArchivedEmployees(Context& ctx);

// After time off changed: the open week's days off read again and shown on
// every day without a shift. A shift already on a day that became off stays.
Status RefreshWeekDaysOff(Context& ctx);

}  // namespace qv
