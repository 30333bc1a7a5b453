#pragma once

#include "model/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

struct Context;
struct Tables;
class Database;

// One shift of a named week pattern, kept by employee id and day so that it
// outlives the order of any week's rows.
struct TemplateShift {
    std::int16_t empId = 0;
    int day = 0;  // 0 is Sunday
    std::int16_t start = 0;
    std::int16_t end = 0;
    bool operator==(const TemplateShift&) const = default;
};

inline constexpr int kTemplateNameLength = 50;
inline constexpr int kMaxTemplateWeeks = 52;

// Why a name cannot be a template's: empty, too long, control characters.
// Empty when it can.
QString TemplateNameProblem(const QString& name);

// The open week's shifts, by employee id and day.
std::vector<TemplateShift> ShiftsOfWeek(const Tables& t);

// Templates in the database, names compared without regard to case. Saving
// under a name in use fails unless replace is set.
Status SaveTemplate(Database& db, const QString& name, const std::vector<TemplateShift>& shifts, bool replace,
                    qint64 nowMs);
Result<QStringList> TemplateNames(Database& db);
Result<std::vector<TemplateShift>> ReadTemplate(Database& db, const QString& name);
Status RenameTemplate(Database& db, const QString& from, const QString& to);
Status DeleteTemplate(Database& db, const QString& name);

// A department's name as a file name: the characters no file name of any
// system may hold, and leading and trailing dots and blanks, replaced, so
// that the name never leaves the chosen folder.
QString SafeFileName(const QString& name);
// "Sales Floor 2027-01-03.sch".
QString TemplateWeekFileName(const QString& dept, const QDate& sunday);

enum class DropReason { NotOnFile, Archived, NotAvailable, DayOff, Rule };
QString DropReasonText(DropReason reason);

struct DroppedShift {
    std::int16_t empId = 0;
    int day = 0;
    DropReason reason = DropReason::NotOnFile;
};

struct AppliedWeek {
    QDate sunday;
    QString file;
    bool written = false;  // false: a file of that name was kept
    int placed = 0;
    std::vector<DroppedShift> dropped;
};

struct TemplateRun {
    std::vector<AppliedWeek> weeks;
    bool cancelled = false;
    std::optional<Error> error;  // what stopped the run
};

struct TemplatePlan {
    QString name;
    int dept = 0;
    QDate first;  // a Sunday
    int weeks = 1;
    QString folder;
};

// What to do with a week file that exists already.
enum class Overwrite { Replace, Keep, Stop };
using AskOverwrite = std::function<Overwrite(const QString& file)>;

// Why a plan makes no run (no such department, not a Sunday, weeks out of
// 1 to 52, no folder); empty when it does.
QString TemplatePlanProblem(const Tables& t, const TemplatePlan& plan);

// Apply Template: for each week of the plan a new week as New Schedule
// builds it (archived employees left out, the days off unavailable), given
// the template's shifts of the employees on file and available that day,
// each kept to the labour rules that are on, then written to its own file
// in the folder and recorded as that week's file. The open week is not
// touched. The status panel shows progress and may cancel between weeks;
// the weeks made before stay.
TemplateRun ApplyTemplate(Context& ctx, const TemplatePlan& plan, const AskOverwrite& ask);

// The summary: per week its file and shifts, and each shift dropped with
// its employee, day and reason; last, how the run ended.
QString TemplateRunSummary(const TemplateRun& run, const Tables& t, QChar lineBreak = u'\n');

class Prompts;
// Asks about each week file there already: Yes replaces it, No keeps it,
// Cancel stops the run.
AskOverwrite AskOverwriteByPrompts(Prompts& prompts);

// Save as Template: the open week's shifts under name; a name in use is
// replaced only when the user agrees. False when nothing was saved (the
// reason told, or the user declined).
bool SaveWeekAsTemplate(Context& ctx, const QString& name);

}  // namespace qv
