/*
 * Converts a kind of day off to its name and back, and checks a stored number; both lookups try
 * the entries of kTimeOffKinds in turn.
 */
#include "model/days_off.h"

namespace qv {

QString TimeOffKindName(TimeOffKind kind) {
    switch (kind) {
        case TimeOffKind::Vacation:
            return QStringLiteral("Vacation");
        case TimeOffKind::Sick:
            return QStringLiteral("Sick");
        case TimeOffKind::Personal:
            return QStringLiteral("Personal");
        case TimeOffKind::Other:
            break;
    }
    return QStringLiteral("Other");
}

std::optional<TimeOffKind> TimeOffKindNamed(const QString& name) {
    for (TimeOffKind k : kTimeOffKinds) {
        // Blanks around the name are ignored too: " sick " gives Sick.
        if (name.trimmed().compare(TimeOffKindName(k), Qt::CaseInsensitive) == 0)
            return k;
    }
    return std::nullopt;
}

std::optional<TimeOffKind> TimeOffKindStored(int number) {
    for (TimeOffKind k : kTimeOffKinds) {
        if (static_cast<int>(k) == number)
            return k;
    }
    // A number outside 1 to 4 gives nothing, not Other.
    return std::nullopt;
}

}  // namespace qv
