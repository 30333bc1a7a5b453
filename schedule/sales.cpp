/*
 * Keeps each department's expected sales by day and its target labour percentage in the database,
 * and sets the open week's pay against them. Typed text is parsed in full before the database is
 * opened for saving, so a bad entry writes nothing. For the figures, LoadWeekSales gathers the
 * week's sales and the target into one plan, from which WeekLabour works out percentages and
 * WeekLabourBudget the pay that the target allows. A day without a row has unknown sales, which is
 * not the same as an amount of 0.
 */
#include "schedule/sales.h"

#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/database.h"
#include "program/preferences.h"
#include "schedule/calc.h"
#include "schedule/labour_rules.h"
#include "schedule/week_time_off.h"

#include <QFileInfo>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Far above any shop's day, far below where a double loses its cents.
constexpr double kMostSales = 1e12;

// Year, month, day order makes the text sort by date, which the BETWEEN and ORDER BY of the
// queries below rely on.
QString IsoDay(QDate day) {
    return day.toString(Qt::ISODate);
}

// Stores the amount of one day, 0 included, or deletes the day's row when there is no amount. It
// opens no transaction itself: the caller passes the one it is running.
Status WriteDay(Database& db, QSqlDatabase& tx, const QString& dept, QDate day,
                std::optional<double> amount) {
    QSqlQuery q(tx);
    const bool ok = amount
                        ? q.prepare(QStringLiteral(
                              "INSERT OR REPLACE INTO expected_sales (dept, day, amount) VALUES (?, ?, ?)"))
                        : q.prepare(QStringLiteral("DELETE FROM expected_sales WHERE dept = ? AND day = ?"));
    if (!ok)
        return db.failure(q.lastError());
    // Both statements take the department and the day as their first two values, so these are
    // bound alike; only the insert has a third.
    q.bindValue(0, dept);
    q.bindValue(1, IsoDay(day));
    if (amount)
        q.bindValue(2, *amount);
    if (!q.exec())
        return db.failure(q.lastError());
    return {};
}

Status CheckDay(QDate day) {
    if (!day.isValid())
        return Error{QStringLiteral("The date is not valid."), QStringLiteral("Type it as MM/DD/YY.")};
    return {};
}

}  // namespace

// Reads typed sales in the user's money format. Signs of money and spacing are taken off first,
// then the locale reads the number, and the checks after that run from sign to size to decimals,
// so the message names the first rule broken.
Result<double> ParseSalesAmount(const QString& text, const QLocale& locale) {
    QString s = text.trimmed();
    const auto notAmount = [&] {
        return Error{QStringLiteral("\"%1\" is not an amount of sales.").arg(text.trimmed()),
                     QStringLiteral("Type an amount such as %1.").arg(locale.toString(1250.5, 'f', 2))};
    };
    if (s.isEmpty())
        return notAmount();
    bool negative = false;
    // Brackets are the bookkeeping form of a negative. They are taken off so that "(1,250.50)" is
    // refused as negative rather than as no amount.
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    if (const QString symbol = locale.currencySymbol(); !symbol.isEmpty())
        s.remove(symbol);
    // Some locales group digits with a no-break or narrow no-break space, and people type a plain
    // one instead. With all three removed, "1 250" reads as 1250.
    s.remove(QChar(u'\u00A0'));
    s.remove(QChar(u'\u202F'));
    s.remove(QLatin1Char(' '));
    bool ok = false;
    const double v = locale.toDouble(s, &ok);
    if (!ok || s.isEmpty() || !std::isfinite(v))
        return notAmount();
    // The sign is also looked for in the text because "-0" gives a value that is not below 0.
    if (negative || v < 0 || s.startsWith(locale.negativeSign()))
        return Error{QStringLiteral("Expected sales cannot be negative."),
                     QStringLiteral("Type an amount of 0 or more.")};
    if (v > kMostSales)
        return Error{
            QStringLiteral("Expected sales of %1 are more than this program can count.").arg(text.trimmed()),
            QStringLiteral("Type an amount of at most %1.").arg(locale.toString(kMostSales, 'f', 0))};
    // Decimals are counted in the text, since the double no longer tells how many were typed. In a
    // locale with a decimal point, "1250.50" has two and passes, "1250.505" has three and is
    // refused. Text without a point skips the count.
    if (const qsizetype point = s.lastIndexOf(locale.decimalPoint()); point >= 0) {
        qsizetype digits = 0;
        for (qsizetype i = point + locale.decimalPoint().size(); i < s.size() && s[i].isDigit(); ++i)
            ++digits;
        if (digits > 2)
            return Error{QStringLiteral("Expected sales have at most two decimals."),
                         QStringLiteral("Type the amount to the cent.")};
    }
    return v;
}

// An empty amount makes the day unknown again by deleting its row.
Status SetExpectedSales(Database& db, const QString& dept, QDate day, std::optional<double> amount) {
    if (Status valid = CheckDay(day); !valid)
        return valid;
    return db.transaction([&](QSqlDatabase& tx) { return WriteDay(db, tx, dept, day, amount); });
}

// Writes the whole week in one transaction. Index 0 goes to the date given and index 6 to six days
// later, so that date has to be the week's Sunday. Days left empty in sales lose their stored row.
Status SetWeekSales(Database& db, const QString& dept, QDate sunday, const WeekSales& sales) {
    if (Status valid = CheckDay(sunday); !valid)
        return valid;
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        for (int d = 0; d < 7; ++d) {
            // The first failed day ends the loop, and its error becomes the result of the
            // transaction.
            if (Status done = WriteDay(db, tx, dept, sunday.addDays(d), sales[static_cast<size_t>(d)]); !done)
                return done;
        }
        return {};
    });
}

Result<WeekSales> ReadWeekSales(Database& db, const QString& dept, QDate sunday) {
    if (Status valid = CheckDay(sunday); !valid)
        return valid.error();
    QSqlDatabase c = db.connection();
    QSqlQuery q(c);
    if (!q.prepare(
            QStringLiteral("SELECT day, amount FROM expected_sales WHERE dept = ? AND day BETWEEN ? AND ?")))
        return db.failure(q.lastError());
    q.bindValue(0, dept);
    q.bindValue(1, IsoDay(sunday));
    q.bindValue(2, IsoDay(sunday.addDays(6)));
    if (!q.exec())
        return db.failure(q.lastError());
    // All seven days start as unknown; the rows found fill in theirs.
    WeekSales sales;
    while (q.next()) {
        // The distance from Sunday is the index: a row dated three days later fills index 3. The
        // range check keeps the index inside the array.
        const qint64 d = sunday.daysTo(QDate::fromString(q.value(0).toString(), Qt::ISODate));
        if (d >= 0 && d < 7)
            sales[static_cast<size_t>(d)] = q.value(1).toDouble();
    }
    return sales;
}

Result<std::vector<DaySales>> ListSales(Database& db, const QString& dept) {
    QSqlDatabase c = db.connection();
    QSqlQuery q(c);
    if (!q.prepare(QStringLiteral("SELECT day, amount FROM expected_sales WHERE dept = ? ORDER BY day")))
        return db.failure(q.lastError());
    q.bindValue(0, dept);
    if (!q.exec())
        return db.failure(q.lastError());
    std::vector<DaySales> days;
    while (q.next())
        days.push_back({QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toDouble()});
    return days;
}

// Without a percent the department's row is deleted, which ReadLabourTarget then reports as no
// target.
Status SetLabourTarget(Database& db, const QString& dept, std::optional<double> percent) {
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (percent && !(*percent > 0 && *percent <= kMostTargetPercent))
        return Error{
            QStringLiteral("A target labour percentage is above 0 and at most %1.").arg(kMostTargetPercent),
            QString()};
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        const bool ok = percent ? q.prepare(QStringLiteral(
                                      "INSERT OR REPLACE INTO labour_targets (dept, percent) VALUES (?, ?)"))
                                : q.prepare(QStringLiteral("DELETE FROM labour_targets WHERE dept = ?"));
        if (!ok)
            return db.failure(q.lastError());
        q.bindValue(0, dept);
        if (percent)
            q.bindValue(1, *percent);
        if (!q.exec())
            return db.failure(q.lastError());
        return {};
    });
}

namespace {

// Runs each statement once for each row of values, its ? bound in order.
Status RunForEach(Database& db, QSqlDatabase& tx, const std::vector<const char*>& statements,
                  const std::vector<std::vector<QString>>& values) {
    // Each statement is prepared once and run for all rows before the next statement starts. A row
    // must hold as many values as the statement has question marks, in the same order.
    for (const char* statement : statements) {
        QSqlQuery q(tx);
        if (!q.prepare(QString::fromLatin1(statement)))
            return db.failure(q.lastError());
        for (const std::vector<QString>& row : values) {
            for (size_t i = 0; i < row.size(); ++i)
                q.bindValue(static_cast<int>(i), row[i]);
            if (!q.exec())
                return db.failure(q.lastError());
        }
    }
    return {};
}

}  // namespace

// Gives each new department name a copy of the plans kept under the old one: sales, target, week
// files and accepted warnings. The rows of the old name stay; DropDepartmentPlans deletes such
// rows. A from must not also be a to in the same call, because the clearing comes first and would
// empty it before it is copied.
Status CopyDepartmentPlans(Database& db, const std::vector<DepartmentRename>& renames) {
    std::vector<std::vector<QString>> to;
    std::vector<std::vector<QString>> pairs;
    to.reserve(renames.size());
    pairs.reserve(renames.size());
    for (const DepartmentRename& r : renames) {
        to.push_back({r.to});
        // The new name comes first because the question mark in the SELECT list stands before the
        // one in the WHERE clause.
        pairs.push_back({r.to, r.from});
    }
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        // Rows already stored under a new name go first, so that afterwards it holds the copy
        // alone and the plain inserts do not meet old rows. Clearing and copying share one
        // transaction.
        if (Status cleared = RunForEach(
                db, tx,
                {"DELETE FROM expected_sales WHERE dept = ?", "DELETE FROM labour_targets WHERE dept = ?",
                 "DELETE FROM week_files WHERE dept = ?", "DELETE FROM accepted_warnings WHERE dept = ?"},
                to);
            !cleared)
            return cleared;
        return RunForEach(db, tx,
                          {"INSERT INTO expected_sales (dept, day, amount)"
                           " SELECT ?, day, amount FROM expected_sales WHERE dept = ?",
                           "INSERT INTO labour_targets (dept, percent)"
                           " SELECT ?, percent FROM labour_targets WHERE dept = ?",
                           "INSERT INTO week_files (dept, week_start, file)"
                           " SELECT ?, week_start, file FROM week_files WHERE dept = ?",
                           "INSERT INTO accepted_warnings (dept, week_start, emp_id, day, rule)"
                           " SELECT ?, week_start, emp_id, day, rule FROM accepted_warnings WHERE dept = ?"},
                          pairs);
    });
}

// Deletes from the same four tables that CopyDepartmentPlans copies. A table added to one list
// belongs in the other as well. A name without rows is no error.
Status DropDepartmentPlans(Database& db, const std::vector<QString>& names) {
    std::vector<std::vector<QString>> rows;
    rows.reserve(names.size());
    for (const QString& name : names)
        rows.push_back({name});
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        return RunForEach(
            db, tx,
            {"DELETE FROM expected_sales WHERE dept = ?", "DELETE FROM labour_targets WHERE dept = ?",
             "DELETE FROM week_files WHERE dept = ?", "DELETE FROM accepted_warnings WHERE dept = ?"},
            rows);
    });
}

// A failed read is an error, while a department without a row is a good result holding an empty
// optional. Callers have to test both levels.
Result<std::optional<double>> ReadLabourTarget(Database& db, const QString& dept) {
    QSqlDatabase c = db.connection();
    QSqlQuery q(c);
    if (!q.prepare(QStringLiteral("SELECT percent FROM labour_targets WHERE dept = ?")))
        return db.failure(q.lastError());
    q.bindValue(0, dept);
    if (!q.exec())
        return db.failure(q.lastError());
    return q.next() ? std::optional<double>(q.value(0).toDouble()) : std::nullopt;
}

// Empty text or "off" in any case is a valid answer meaning no target, returned as an empty
// optional and not as an error.
Result<std::optional<double>> ParseTargetPercent(const QString& text, const QLocale& locale) {
    QString s = text.trimmed();
    if (s.isEmpty() || s.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
        return std::optional<double>();
    // The sign is optional, and the second trim takes the space before it, so "22.5 %" reads as
    // 22.5.
    if (s.endsWith(QLatin1Char('%')) || s.endsWith(locale.percent()))
        s.chop(1);
    bool ok = false;
    const double p = locale.toDouble(s.trimmed(), &ok);
    if (!ok || !(p > 0 && p <= kMostTargetPercent))
        return Error{QStringLiteral("\"%1\" is no target labour percentage.").arg(text.trimmed()),
                     QStringLiteral("Type a percentage above 0 and at most %1, or leave it empty for none.")
                         .arg(kMostTargetPercent)};
    return std::optional<double>(p);
}

namespace {

// Departments are counted from 0 in the code and from 1 in the message: index 4 is reported as
// department 5.
Result<QString> DeptNameOf(const Context& ctx, int dept) {
    if (dept < 0 || dept >= ctx.t.deptCount())
        return Error{QStringLiteral("There is no department %1.").arg(dept + 1), QString()};
    return ctx.t.deptName(dept);
}

}  // namespace

// Gives the target in the number format that SaveLabourTarget reads, so the text can be edited and
// saved back. No target and no database file both give empty text.
Result<QString> LabourTargetText(Context& ctx, int dept) {
    const Result<QString> name = DeptNameOf(ctx, dept);
    if (!name)
        return name.error();
    const QString file = DatabaseFile(ctx);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return QString();
    Result<std::unique_ptr<Database>> db = Database::Open(file);
    if (!db)
        return db.error();
    const Result<std::optional<double>> target = ReadLabourTarget(**db, *name);
    if (!target)
        return target.error();
    return *target ? ctx.regional.numberLocale().toString(**target) : QString();
}

Status SaveLabourTarget(Context& ctx, int dept, const QString& text) {
    const Result<QString> name = DeptNameOf(ctx, dept);
    if (!name)
        return name.error();
    // Parsed before the database is opened, so text that is refused leaves the file alone.
    const Result<std::optional<double>> percent = ParseTargetPercent(text, ctx.regional.numberLocale());
    if (!percent)
        return percent.error();
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx, true);
    if (!db)
        return db.error();
    return SetLabourTarget(**db, *name, *percent);
}

// With a target of 25, a labour of 25.04 rounds to 250 tenths and is not over, while 25.06 rounds
// to 251 and is. Without a percent or a target the answer is false.
bool LabourFigures::over(std::optional<double> percent) const {
    // Compared as shown, to a tenth: a week shown at the target is not above it.
    return percent && target && std::round(*percent * 10) > std::round(*target * 10);
}

// Shares each employee's pay for the week among the days by the hours worked, then compares each
// day's pay with its sales. Pay of 600 for shifts of 8 and 4 hours puts 400 on the first day and
// 200 on the second.
LabourFigures WeekLabour(const Tables& t, const WeekSales& sales, std::optional<double> target) {
    LabourFigures f;
    f.sales = sales;
    f.target = target;
    // Rows are read from several lists side by side, so the count stops at the shortest; a
    // negative employee count becomes 0 before the cast to an unsigned type.
    const size_t n = std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(),
                               t.EmpHours.size(), t.Sched.size()});
    for (size_t e = 0; e < n; ++e) {
        const WeekCells& week = t.Sched[e];
        std::array<double, 7> hours{};
        double total = 0;
        for (size_t d = 0; d < 7; ++d) {
            // A cell whose flag is 0 keeps 0 hours, whatever its start and end hold.
            if (week[d].flag != 0)
                hours[d] = ShiftLength(week[d].start, week[d].end);
            total += hours[d];
        }
        // Without hours there is nothing to share the pay by, and the division below would be by
        // 0.
        if (!(total > 0))
            continue;
        const double pay = Pay(t.EmpHours[e], t.SchedEmp[e]);
        for (size_t d = 0; d < 7; ++d)
            f.dayPay[d] += pay * hours[d] / total;
    }
    for (size_t d = 0; d < 7; ++d) {
        // A day with unknown or zero sales gets no percentage and is also left out of both sums
        // for the week. With pay of 300 on sales of 1000 one day and pay of 200 on a day without
        // sales, the week is at 30 percent, not 50.
        if (!sales[d] || !(*sales[d] > 0))
            continue;
        f.dayPercent[d] = f.dayPay[d] / *sales[d] * 100;
        f.comparedPay += f.dayPay[d];
        f.comparedSales += *sales[d];
    }
    if (f.comparedSales > 0)
        f.weekPercent = f.comparedPay / f.comparedSales * 100;
    return f;
}

// A week without a valid key or a missing database file gives an empty plan, not an error: nothing
// has been planned yet. Errors are kept for a database that is there but cannot be read.
Result<WeekSalesPlan> LoadWeekSales(const Context& ctx) {
    WeekSalesPlan plan;
    const std::optional<WeekKey> key = KeyOfWeek(ctx.t);
    const QString file = DatabaseFile(ctx);
    if (!key || file.isEmpty() || !QFileInfo::exists(file))
        return plan;
    Result<std::unique_ptr<Database>> db = Database::Open(file);
    if (!db)
        return db.error();
    Result<WeekSales> sales = ReadWeekSales(**db, key->dept, key->sunday);
    if (!sales)
        return sales.error();
    Result<std::optional<double>> target = ReadLabourTarget(**db, key->dept);
    if (!target)
        return target.error();
    plan.sales = *sales;
    plan.target = *target;
    return plan;
}

// When the plan cannot be read the error is dropped and the pay by day is still worked out, with
// no percentages and no target.
LabourFigures OpenWeekLabour(const Context& ctx) {
    const Result<WeekSalesPlan> plan = LoadWeekSales(ctx);
    return plan ? WeekLabour(ctx.t, plan->sales, plan->target) : WeekLabour(ctx.t, {}, std::nullopt);
}

namespace {

Result<WeekKey> OpenWeekKey(const Context& ctx) {
    const std::optional<WeekKey> key = ctx.t.WeekOpen ? KeyOfWeek(ctx.t) : std::nullopt;
    if (!key)
        return Error{QStringLiteral("Expected sales need an open week with a valid starting date."),
                     QString()};
    return *key;
}

}  // namespace

// Unknown days come back as empty texts, and SaveWeekSales takes empty texts as unknown, so saving
// without a change keeps the same days known.
Result<std::array<QString, 7>> WeekSalesTexts(const Context& ctx) {
    const Result<WeekKey> key = OpenWeekKey(ctx);
    if (!key)
        return key.error();
    const Result<WeekSalesPlan> plan = LoadWeekSales(ctx);
    if (!plan)
        return plan.error();
    std::array<QString, 7> texts;
    for (size_t d = 0; d < 7; ++d) {
        if (const auto& a = plan->sales[d])
            texts[d] = ctx.regional.moneyLocale().toString(*a, 'f', 2);
    }
    return texts;
}

// All seven texts must parse before anything is written. badDay may be null; it is set only when a
// day's text is refused, so the caller should give it a starting value that is no day.
Status SaveWeekSales(Context& ctx, const std::array<QString, 7>& texts, int* badDay) {
    const Result<WeekKey> key = OpenWeekKey(ctx);
    if (!key)
        return key.error();
    WeekSales sales;
    for (size_t d = 0; d < 7; ++d) {
        // A blank day stays unknown and its stored row is deleted by the save, while a typed 0 is
        // kept as an amount.
        if (texts[d].trimmed().isEmpty())
            continue;
        const Result<double> amount = ParseSalesAmount(texts[d], ctx.regional.moneyLocale());
        if (!amount) {
            if (badDay)
                *badDay = static_cast<int>(d);
            // The message starts with the weekday and the date, since the parser's own words do
            // not tell which of the seven texts was wrong.
            const QDate day = key->sunday.addDays(static_cast<qint64>(d));
            return Error{QLocale::c().dayName(day.dayOfWeek()) + QLatin1Char(' ') +
                             ctx.regional.shortDate(day) + QStringLiteral(": ") + amount.error().what,
                         amount.error().reason};
        }
        sales[d] = *amount;
    }
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx, true);
    if (!db)
        return db.error();
    return SetWeekSales(**db, key->dept, key->sunday, sales);
}

namespace {

const QString kLabourBudgetKey = QStringLiteral("optimize_labour_budget");

}  // namespace

// The budget is used only when the stored value is exactly "1". A missing file, a failed read and
// an unset preference all count as off.
bool UsesLabourBudget(const Context& ctx) {
    const QString file = DatabaseFile(ctx);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    const Result<std::optional<QString>> value = ReadPreference(file, kLabourBudgetKey);
    return value && *value && **value == QLatin1String("1");
}

Status SetUsesLabourBudget(const Context& ctx, bool on) {
    const QString file = DatabaseFile(ctx);
    if (file.isEmpty())
        return Error{QStringLiteral("Cannot use the database"), QStringLiteral("There is no data folder.")};
    // A missing file already reads as off, so there is nothing to write.
    if (!on && !QFileInfo::exists(file))
        return {};
    return WritePreference(file, kLabourBudgetKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// Fills either amount or unused, never both: unused says why there is no budget. A target of 20
// and five known days of 1000 each give sales of 5000 and an amount of 1000.
LabourBudget WeekLabourBudget(const Result<WeekSalesPlan>& plan) {
    LabourBudget budget;
    if (!plan) {
        // The reasons start in lower case because LabourBudgetNote puts them after a colon.
        budget.unused =
            QStringLiteral("its expected sales cannot be read (%1).").arg(plan.error().message(u' '));
        return budget;
    }
    budget.target = plan->target;
    for (const std::optional<double>& amount : plan->sales) {
        // A day planned at 0 adds nothing to the sales but counts as known, so a week of such days
        // has a budget of 0 rather than none.
        if (amount) {
            budget.sales += *amount;
            ++budget.days;
        }
    }
    if (!budget.target)
        budget.unused = QStringLiteral("the department has no labour target.");
    else if (budget.days == 0)
        budget.unused = QStringLiteral("no expected sales are known for this week.");
    else
        budget.amount = *budget.target / 100 * budget.sales;
    return budget;
}

// Puts the outcome into words. Without an amount it gives only the reason; when no week keeps
// within the budget it tells the pay of the week shown instead; otherwise it compares pay with
// budget and adds what keeping within it costs in heads.
QString LabourBudgetNote(const LabourBudget& budget, const BudgetOutcome& outcome, const Regional& regional) {
    if (!budget.amount)
        return QStringLiteral("The labour target was not taken as the budget: ") + budget.unused;
    // The days are mentioned only when some are unknown, to show that the budget rests on part of
    // the week.
    const QString days = budget.days == 7 ? QString()
                         : budget.days == 1
                             ? QStringLiteral(" on the 1 day whose sales are known")
                             : QStringLiteral(" on the %1 days whose sales are known").arg(budget.days);
    const QString what = QStringLiteral("labour budget %1 (%2 of the expected sales of %3%4)")
                             .arg(regional.money(*budget.amount), LabourPercentText(budget.target, regional),
                                  regional.money(budget.sales), days);
    if (!outcome.kept)
        return QStringLiteral("No week keeps within the %1; this week fills the most heads, for pay of %2.")
            .arg(what, regional.money(outcome.pay));
    QString text = QStringLiteral("The %1: pay %2").arg(what, regional.money(outcome.pay));
    // Compared in whole cents, so a fraction of a cent is not told as over. Pay of 1012.50 against
    // 1000 gives 101250 - 100000 = 1250 cents, shown as 12.50.
    const double over = std::round(outcome.pay * 100) - std::round(*budget.amount * 100);
    text +=
        over > 0 ? QStringLiteral(", over it by %1.").arg(regional.money(over / 100)) : QStringLiteral(".");
    // Heads short are counted against a fuller week, and fullPay is what that week costs;
    // againstOptimized picks the words for which week it was.
    if (outcome.headsShort > 0)
        text += (outcome.headsShort == 1
                     ? QStringLiteral(" Keeping within it leaves 1 head short")
                     : QStringLiteral(" Keeping within it leaves %1 heads short").arg(outcome.headsShort)) +
                (outcome.againstOptimized
                     ? QStringLiteral(" that the optimized week without it fills, for pay of %1.")
                     : QStringLiteral(" that the automatic filling fills, for pay of %1."))
                    .arg(regional.money(outcome.fullPay));
    return text;
}

QString LabourPercentText(std::optional<double> percent, const Regional& regional) {
    if (!percent)
        return QStringLiteral("not known");
    return regional.plainNumber(static_cast<float>(std::round(*percent * 10) / 10)) + QLatin1Char('%');
}

// Borrows LabourFigures for its comparison, so this note follows the same rounding. The text is
// empty when the labour is not above the target or either figure is missing.
QString AboveTargetNote(std::optional<double> percent, std::optional<double> target,
                        const Regional& regional) {
    LabourFigures f;
    f.target = target;
    if (!f.over(percent))
        return {};
    return QStringLiteral("Labour %1, above the target of %2")
        .arg(LabourPercentText(percent, regional), LabourPercentText(target, regional));
}

}  // namespace qv
