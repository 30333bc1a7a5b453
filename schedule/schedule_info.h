#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qv {

struct Context;

// What the Schedule Information dialog does: the department list, the three
// date fields (month, day, two-digit year) and their spin button, and OK,
// which creates the new week.
class ScheduleInfo {
public:
    enum Field { Month = 0, Day = 1, Year = 2 };

    // Why OK was refused, and the field to correct.
    struct Problem {
        int field;
        QString message;
        // A readable date that is no Sunday: the Sunday of its week, which
        // the user may take instead.
        std::optional<QDate> sunday;
    };

    // Loads the department names and the date fields from today.
    ScheduleInfo(Context& ctx, const QDate& today);

    const QStringList& departments() const { return departments_; }
    // The selected list entry; -1 with an empty list.
    int department() const { return department_; }
    void selectDepartment(int index);

    const QString& text(int field) const { return fields_[static_cast<size_t>(field)]; }
    // A field typed into.
    void setText(int field, const QString& text);

    // The field the spin button steps: the one that last had the focus.
    int selectedField() const { return selected_; }
    void selectField(int field);
    void spinUp();
    void spinDown();

    // The starting date the fields make, as WeekStart will hold it, or why
    // there is none the program can read.
    std::optional<Problem> check() const;
    QString weekStart() const;

    // OK: WeekStart, SchedDept, then the new week. Refused, with nothing
    // changed, while the fields make no readable date or one that is not a
    // Sunday: every day column and its availability would be the wrong day.
    std::optional<Problem> accept();

    // Puts date into the three fields as the dialog's load would.
    void setDate(const QDate& date);

private:
    // The upper end of the day field for the month field's value; February
    // always ends at 28 here, whatever the year.
    int spinDays() const;

    Context& ctx_;
    QStringList departments_;
    int department_ = -1;
    std::array<QString, 3> fields_;
    int selected_ = Month;
};

}  // namespace qv
