#pragma once

#include "model/result.h"

#include <QString>

namespace qv {

class Platform;

// What a new installation starts from: a configuration file with one
// department "Main", a day and an evening shift every day, employee
// defaults for a full-time hourly employee and no password; an employee
// file without employees; a settings file naming the department and its
// requirements (the setup program adds the data folder).
Status WriteStartingData(const Platform& platform, const QString& cfgPath, const QString& datPath,
                         const QString& iniPath);

}  // namespace qv
