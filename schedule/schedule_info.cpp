#include "schedule/schedule_info.h"

#include "model/number_text.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "schedule/grid_build.h"
#include "schedule/week_build.h"

#include <QLocale>

#include <algorithm>

namespace qv {

namespace {

// The schedule file keeps at most this many characters of WeekStart.
constexpr qsizetype kStoredWeekStart = 8;

QString WithoutBlanks(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

// One or two digits, blanks anywhere allowed (the spin button puts one in
// front); the value, or -1.
int FieldValue(const QString& text) {
    const QString digits = WithoutBlanks(text);
    if (digits.isEmpty() || digits.size() > 2)
        return -1;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    return digits.toInt();
}

}  // namespace

ScheduleInfo::ScheduleInfo(Context& ctx, const QDate& today) : ctx_(ctx) {
    const Tables& t = ctx.t;
    const int n = std::min(t.DeptCount, static_cast<int>(t.DeptNames.size()));
    for (int i = 0; i < n; ++i)
        departments_.push_back(t.DeptNames[static_cast<size_t>(i)]);
    department_ = departments_.isEmpty() ? -1 : 0;

    setDate(today);
}

void ScheduleInfo::setDate(const QDate& date) {
    // The system date text is MM-DD-YYYY: the first two characters, the
    // fourth and fifth, and the last two.
    const QString text = date.toString(QStringLiteral("MM-dd-yyyy"));
    fields_[Month] = text.mid(0, 2);
    fields_[Day] = text.mid(3, 2);
    fields_[Year] = text.right(2);
}

void ScheduleInfo::selectDepartment(int index) {
    if (index >= 0 && index < departments_.size())
        department_ = index;
}

void ScheduleInfo::setText(int field, const QString& text) {
    if (field >= Month && field <= Year)
        fields_[static_cast<size_t>(field)] = text;
}

void ScheduleInfo::selectField(int field) {
    if (field >= Month && field <= Year)
        selected_ = field;
}

int ScheduleInfo::spinDays() const {
    const double m = LeadingNumber(fields_[Month]);
    if (m == 2)
        return 28;
    if (m == 4 || m == 6 || m == 9 || m == 11)
        return 30;
    return 31;
}

void ScheduleInfo::spinUp() {
    QString& f = fields_[static_cast<size_t>(selected_)];
    const double v = LeadingNumber(f) + 1;
    f = NumberForm(v);
    if ((selected_ == Month && v > 12) || (selected_ == Day && v > spinDays()))
        f = QStringLiteral("1");
    else if (selected_ == Year && v > 99)
        f = QStringLiteral("0");
}

void ScheduleInfo::spinDown() {
    QString& f = fields_[static_cast<size_t>(selected_)];
    const double v = LeadingNumber(f) - 1;
    f = NumberForm(v);
    if (selected_ == Month && v < 1)
        f = QStringLiteral("12");
    else if (selected_ == Day && v < 1)
        f = QString::number(spinDays());
    else if (selected_ == Year && v < 0)
        f = QStringLiteral("99");
}

std::optional<ScheduleInfo::Problem> ScheduleInfo::check() const {
    const int month = FieldValue(fields_[Month]);
    if (month < 1 || month > 12)
        return Problem{Month, QStringLiteral("The month of the starting date must be a number from 1 to 12."),
                       std::nullopt};
    const int year = FieldValue(fields_[Year]);
    if (year < 0)
        return Problem{Year, QStringLiteral("The year of the starting date must be given with two digits."),
                       std::nullopt};
    // A day of more than two digits would make a date the schedule file
    // cannot hold, and the week could never be saved.
    const QDate date = FieldValue(fields_[Day]) > 0 ? WeekStartDate(weekStart()) : QDate();
    if (!date.isValid()) {
        // The grid reads two-digit years into its own century; ask it how
        // long the month is there.
        const QDate first = WeekStartDate(QStringLiteral("%1/1/%2").arg(month).arg(fields_[Year]));
        const int days = first.isValid() ? first.daysInMonth() : 31;
        return Problem{
            Day, QStringLiteral("The day of the starting date must be a number from 1 to %1.").arg(days),
            std::nullopt};
    }
    if (date.dayOfWeek() != Qt::Sunday) {
        const QDate sunday = date.addDays(-(date.dayOfWeek() % 7));
        return Problem{
            Day,
            QStringLiteral("%1 is a %2, and a week starts on a Sunday: the Sunday of that week is %3.")
                .arg(ctx_.regional.shortDate(date), QLocale::c().dayName(date.dayOfWeek()),
                     ctx_.regional.shortDate(sunday)),
            sunday};
    }
    return std::nullopt;
}

QString ScheduleInfo::weekStart() const {
    QString joined = fields_[Month] + QLatin1Char('/') + fields_[Day] + QLatin1Char('/') + fields_[Year];
    if (joined.size() <= kStoredWeekStart)
        return joined;
    // Blanks from the spin button (" 10/ 15/94") would make a date that the
    // schedule file cannot hold; without them it names the same day.
    return WithoutBlanks(fields_[Month]) + QLatin1Char('/') + WithoutBlanks(fields_[Day]) + QLatin1Char('/') +
           WithoutBlanks(fields_[Year]);
}

std::optional<ScheduleInfo::Problem> ScheduleInfo::accept() {
    if (auto problem = check())
        return problem;
    ctx_.t.WeekStart = weekStart();
    // With no department the week belongs to the first one, the index every
    // table is read with by default.
    ctx_.t.SchedDept = static_cast<std::int16_t>(std::max(department_, 0));
    NewSchedule(ctx_);
    return std::nullopt;
}

}  // namespace qv
