/*
 * Turns the open week into a folder of files for a browser: a calendar file per employee and one
 * HTML page that lists the shifts and links to those files. PublishWeekCommand asks for the folder
 * and runs the status panel around PublishWeek, which saves the calendars as ForEachWeekCalendar
 * hands them over and notes their file names by schedule row. Those names are then put in the
 * order of StaffWeeks and passed to WeekPageHtml, which builds the page as one string. The page is
 * saved last, so a stop or an error among the calendars leaves an earlier page untouched.
 */
#include "reports/week_publish.h"

#include "model/regional.h"
#include "model/save_file.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/status_panel.h"
#include "reports/printouts.h"
#include "reports/staff_week.h"
#include "reports/week_export.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace qv {

namespace {

// Narrow first, a card per day; on a wide screen the days stand side by
// side. Long names wrap anywhere rather than widen a phone's page. Every
// shift has its rule above it and the list cuts off the first one shown: a
// rule that looked at the shifts before it would cost a search the square of
// their number. Cards and shifts out of sight are laid out only when they
// come into sight, so that a week of thousands answers the search box at
// once.
const char kStyle[] = R"css(
*{box-sizing:border-box}
[hidden]{display:none!important}
body{margin:0;font:16px/1.4 system-ui,-apple-system,"Segoe UI",Roboto,Arial,sans-serif;color:#1b1b1b;background:#f2f3f5;overflow-wrap:anywhere}
header{padding:1rem;background:#24476b;color:#fff}
h1{margin:0;font-size:1.4rem}
header p{margin:.25rem 0 .75rem}
label{display:block;font-weight:600;margin-bottom:.25rem}
input{width:100%;max-width:28rem;font:inherit;padding:.5rem .6rem;border:1px solid #8a99a8;border-radius:.4rem}
main{display:grid;gap:.75rem;padding:.75rem;grid-template-columns:repeat(auto-fill,minmax(17rem,1fr))}
section{background:#fff;border-radius:.5rem;padding:.75rem 1rem;box-shadow:0 1px 2px rgba(0,0,0,.15);min-width:0;content-visibility:auto;contain-intrinsic-size:auto 20rem}
h2{margin:0 0 .5rem;font-size:1.1rem}
h2 .date{font-weight:400;color:#555}
ul{list-style:none;margin:0;padding:0;overflow:hidden}
li{display:flex;flex-wrap:wrap;justify-content:space-between;gap:0 .75rem;padding:.35rem 0;margin-top:-1px;border-top:1px solid #e3e5e8;content-visibility:auto;contain-intrinsic-size:auto 2.1rem}
.when{font-variant-numeric:tabular-nums;white-space:nowrap}
.none{margin:0;color:#666}
#calendars{margin:0 .75rem .75rem;max-width:48rem}
#calendars li span{color:#555}
a{color:#1a5796}
)css";

// Names are folded once, when the page loads: NFD splits a letter from its accent, the accent is
// dropped and the rest is lowercased, so that "jose" finds "José". A search hides the rows, in the
// day cards and the calendar list alike, whose folded name lacks the folded query; an empty query
// shows them all again. A malformed percent escape in the address makes decodeURIComponent throw,
// and the raw text is searched instead. The script goes into the page unescaped through
// QLatin1String, so it must stay Latin-1 and hold no closing script tag.
const char kScript[] = R"js(
(function(){
var box=document.getElementById('find');
var rows=[].slice.call(document.querySelectorAll('li[data-name]'));
var days=[].slice.call(document.querySelectorAll('section.day'));
function fold(s){return s.normalize('NFD').replace(/[\u0300-\u036f]/g,'').toLowerCase();}
var names=rows.map(function(r){return fold(r.getAttribute('data-name'));});
function filter(){
var q=fold(box.value.trim());
rows.forEach(function(r,i){var h=q!==''&&names[i].indexOf(q)<0;if(r.hidden!==h)r.hidden=h;});
days.forEach(function(d){d.querySelector('.none').hidden=d.querySelector('li[data-name]:not([hidden])')!==null;});
}
function fromAddress(){var m=/^#q=(.*)$/.exec(location.hash);if(m){try{box.value=decodeURIComponent(m[1]);}catch(e){box.value=m[1];}filter();}}
box.addEventListener('input',filter);
window.addEventListener('hashchange',fromAddress);
fromAddress();
})();
)js";

// A text of the files as HTML text or an attribute's value: the five
// characters that could end either escaped, control characters as blanks.
QString Html(const QString& text) {
    // One pass over the source characters, so the ampersand of an escape just written is never
    // escaped again, as it would be with one replace after another.
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            case '\'':
                out += QLatin1String("&#39;");
                break;
            default:
                out += c.category() == QChar::Other_Control ? QChar(u' ') : c;
        }
    }
    return out;
}

// A department number outside the table, negative ones included, gives an empty name; the page
// then leaves the department out of its title and is headed "Schedule".
QString DeptName(const Tables& t) {
    const int d = t.SchedDept;
    return d >= 0 && static_cast<size_t>(d) < t.DeptNames.size()
               ? t.DeptNames[static_cast<size_t>(d)].trimmed()
               : QString();
}

// The limit is exclusive: a week of 1000 rows shows no progress bar and cannot be cancelled, one
// of 1001 can.
constexpr int kLargeWeek = 1000;

QString HoursText(const Regional& regional, float hours) {
    return PrintedHours(regional, hours).trimmed();
}

}  // namespace

QString WeekPageHtml(const Tables& t, const Regional& regional, const std::vector<QString>& calendarFiles) {
    // calendarFiles is matched to this list by index alone, so the caller must have built it from
    // the same tables.
    const std::vector<StaffWeek> weeks = StaffWeeks(t);
    const std::array<QString, 7> dates = StaffDates(t, regional);
    const QString dept = Html(DeptName(t));
    const QString week = Html(t.WeekStart.trimmed());

    QString page;
    // Only an estimate, to spare most of the regrowing while the string is built; a longer page
    // still fits.
    page.reserve(4096 + static_cast<qsizetype>(weeks.size()) * 900);
    page += QLatin1String(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    page +=
        (dept.isEmpty() ? QString() : dept + QLatin1String(": ")) + QLatin1String("Week Beginning ") + week;
    page += QLatin1String("</title>\n<style>");
    page += QLatin1String(kStyle);
    page += QLatin1String("</style>\n</head>\n<body>\n<header>\n<h1>");
    page += dept.isEmpty() ? QStringLiteral("Schedule") : dept;
    page += QLatin1String("</h1>\n<p>Week Beginning ") + week + QLatin1String("</p>\n");
    page += QLatin1String(
        "<label for=\"find\">Find an employee</label>\n"
        "<input id=\"find\" type=\"search\" autocomplete=\"off\" placeholder=\"Name\">\n"
        "</header>\n<main>\n");

    // Holds indexes into weeks, so that each day can be sorted without moving the weeks
    // themselves; the calendar list further down relies on their order.
    std::vector<size_t> order(weeks.size());
    for (size_t d = 0; d < 7; ++d) {
        page += QLatin1String("<section class=\"day\" aria-labelledby=\"day") + QString::number(d) +
                QLatin1String("\">\n<h2 id=\"day") + QString::number(d) + QLatin1String("\">") +
                StaffDayNames()[d];
        // Without a date the heading is the day's name alone.
        if (!dates[d].isEmpty())
            page += QLatin1String(" <span class=\"date\">") + Html(dates[d]) + QLatin1String("</span>");
        page += QLatin1String("</h2>\n<ul>\n");
        // Back to schedule order before each day's sort. Otherwise employees who start at the same
        // time would stand in the order the day before left them in.
        std::iota(order.begin(), order.end(), size_t{0});
        // Stable, so equal starts keep the order of StaffWeeks: starts of 9, 8 and 9 give the
        // indexes 1, 0, 2. Employees without a shift are sorted too and skipped in the loop below.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return weeks[a].start[d] < weeks[b].start[d]; });
        bool any = false;
        for (const size_t i : order) {
            const StaffWeek& w = weeks[i];
            if (w.shifts[d].isEmpty())
                continue;
            any = true;
            const QString name = Html(w.name);
            page += QLatin1String("<li data-name=\"") + name + QLatin1String("\"><span class=\"who\">") +
                    name + QLatin1String("</span><span class=\"when\">") + Html(w.shifts[d]) +
                    QLatin1String("</span></li>\n");
        }
        // The paragraph is written for every day, hidden when there are shifts, because the script
        // looks it up in each card and shows it when a search leaves the day empty.
        page += QLatin1String("</ul>\n<p class=\"none\"");
        if (any)
            page += QLatin1String(" hidden");
        page += QLatin1String(">No shifts.</p>\n</section>\n");
    }
    page += QLatin1String("</main>\n<section id=\"calendars\">\n<h2>Calendars</h2>\n<ul>\n");
    for (size_t i = 0; i < weeks.size(); ++i) {
        const StaffWeek& w = weeks[i];
        const QString name = Html(w.name);
        // A list shorter than weeks counts as having no file for the rest; those employees are
        // shown as plain text instead of a link.
        const QString file = i < calendarFiles.size() ? calendarFiles[i] : QString();
        page += QLatin1String("<li data-name=\"") + name + QLatin1String("\">");
        // The link is the bare file name, relative to the page, so page and calendars must stay in
        // one folder.
        if (file.isEmpty())
            page += QLatin1String("<span class=\"who\">") + name + QLatin1String("</span>");
        else
            page += QLatin1String("<a class=\"who\" href=\"") + Html(file) +
                    QLatin1String("\" type=\"text/calendar\">") + name + QLatin1String("</a>");
        page += QLatin1String("<span>") + QString::number(w.shiftCount) +
                (w.shiftCount == 1 ? QLatin1String(" shift, ") : QLatin1String(" shifts, ")) +
                HoursText(regional, w.weekHours) + QLatin1String(" hours</span></li>\n");
    }
    page += QLatin1String("</ul>\n</section>\n<script>");
    page += QLatin1String(kScript);
    page += QLatin1String("</script>\n</body>\n</html>\n");
    return page;
}

// Works in two passes: the calendars are saved and their names collected, then the page is built
// from those names. An error in the first pass ends the run before the page is touched, but
// calendars already saved stay in the folder.
Result<PublishedWeek> PublishWeek(const Tables& t, const Regional& regional, const QString& folder,
                                  const QString& timeZoneId, const std::function<bool(int)>& progress) {
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("Cannot make the folder %1").arg(QDir::toNativeSeparators(folder)), {}};
    const QDir dir(folder);
    // Keyed by the row in SchedEmp, which EmployeeCalendar and StaffWeek both carry; it joins the
    // two lists without relying on their having the same length or order.
    std::unordered_map<size_t, QString> files;
    PublishedWeek published;
    // At least 1, since the progress below divides by it.
    const int rows = std::max(1, t.SchedEmpCount);
    // The calendars go first, so that the page never links to one not there.
    const Status calendars = ForEachWeekCalendar(t, timeZoneId, [&](const EmployeeCalendar& cal) -> Status {
        // Returning the error makes ForEachWeekCalendar stop; the name is noted and counted only
        // once its file is saved.
        if (Status saved = SaveWholeFile(dir.filePath(cal.fileName), cal.bytes); !saved)
            return saved;
        files.emplace(cal.row, cal.fileName);
        ++published.employees;
        published.shifts += cal.events;
        // Every file is a file system's round trip: a large week takes a while.
        if (published.employees % 64 == 0 &&
            !progress(static_cast<int>(cal.row * 100 / static_cast<size_t>(rows)))) {
            // The empty Error only ends the loop. The flag is what tells a stop by the user from a
            // real failure. Progress is asked at every 64th calendar: if that is row 63 of 2000,
            // it gets 63 * 100 / 2000 = 3.
            published.stopped = true;
            return Error{};
        }
        return {};
    });
    // Must come before the check of calendars, which holds the empty Error after a stop and would
    // be reported as a failure.
    if (published.stopped)
        return published;
    if (!calendars)
        return calendars.error();
    std::vector<QString> links;
    // An entry is added for every StaffWeek, an empty one when no calendar was saved; leaving one
    // out would shift all later links to the wrong employee.
    for (const StaffWeek& w : StaffWeeks(t)) {
        const auto found = files.find(w.row);
        links.push_back(found == files.end() ? QString() : found->second);
    }
    published.page = dir.filePath(kWeekPageName);
    // UTF-8, as the page's meta tag declares.
    if (Status saved = SaveWholeFile(published.page, WeekPageHtml(t, regional, links).toUtf8()); !saved)
        return saved.error();
    return published;
}

// The path is filled in last: arg replaces the lowest marker left in the string, so a path holding
// "%1" would be taken for a marker if it went in earlier.
QString PublishedText(const PublishedWeek& published) {
    return QStringLiteral("Published the week of %1 %2 and their %3 %4 to %5")
        .arg(published.employees)
        .arg(published.employees == 1 ? QStringLiteral("employee") : QStringLiteral("employees"))
        .arg(published.shifts)
        .arg(published.shifts == 1 ? QStringLiteral("shift") : QStringLiteral("shifts"))
        .arg(QDir::toNativeSeparators(published.page));
}

void PublishWeekCommand(Context& ctx) {
    const auto folder =
        ctx.prompts.chooseFolder(FileDialogOptions{.title = QStringLiteral("Publish Week: choose a folder"),
                                                   .filter = {},
                                                   .defaultExt = {},
                                                   .fileName = {},
                                                   .folder = {}});
    if (!folder)
        return;
    // Asked only when a page is already there, and before any file is written. Anything but Yes,
    // closing the box included, ends the command; the second button, No, is the default.
    if (QFileInfo::exists(QDir(*folder).filePath(kWeekPageName)) &&
        ctx.prompts.messageBox(QStringLiteral("Overwrite Existing File?"),
                               Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2) != Msg::IdYes)
        return;
    StatusPanel& status = ctx.status;
    status.setBusy(true);
    status.setText(QStringLiteral("Publishing Week..."));
    // A week of a few dozen takes a blink; a large one may be stopped.
    const bool large = ctx.t.SchedEmpCount > kLargeWeek;
    if (large) {
        status.setProgressVisible(true);
        status.setProgress(0);
        status.setCancellable(true);
    }
    const Result<PublishedWeek> published =
        PublishWeek(ctx.t, ctx.regional, *folder, QString::fromUtf8(QTimeZone::systemTimeZoneId()),
                    [&status](int percent) {
                        // Runs between two calendars, so a cancel takes effect at the next 64th
                        // one and not in the middle of a file.
                        status.setProgress(percent);
                        return !status.cancelRequested();
                    });
    // Undoes what was switched on above, on success, failure and stop alike, before any message
    // opens.
    if (large) {
        status.setCancellable(false);
        status.setProgressVisible(false);
    }
    status.setText(QStringLiteral("Ready"));
    status.setBusy(false);
    // A stop gets no message, as the user asked for it. The result is tested first because a
    // failed one holds no PublishedWeek to look into.
    if (published && published->stopped)
        return;
    if (!published) {
        ctx.prompts.messageBox(published.error().message(), Msg::Exclamation);
        return;
    }
    ctx.prompts.messageBox(PublishedText(*published), Msg::OkOnly | Msg::Information);
}

}  // namespace qv
