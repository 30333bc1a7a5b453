#pragma once

#include "model/result.h"

#include <QString>

#include <optional>

namespace qv {

// A choice the user made once, by name, in the data folder's database:
// nothing when none was stored.
Result<std::optional<QString>> ReadPreference(const QString& databaseFile, const QString& name);
Status WritePreference(const QString& databaseFile, const QString& name, const QString& value);

}  // namespace qv
