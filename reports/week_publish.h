#pragma once

#include "model/result.h"

#include <QString>

#include <functional>
#include <vector>

namespace qv {

struct Context;
struct Tables;
class Regional;

// The page of a published week; the calendars lie beside it.
inline const QString kWeekPageName = QStringLiteral("index.html");

// The week as one web page that needs nothing but itself: its style inside,
// one small script for the search box and nothing from elsewhere; a card per
// day with the shifts of that day, earliest first, and a link to each
// employee's calendar. calendarFiles holds the calendar's file name for each
// of StaffWeeks(t), in that order (an empty name: no link). Every text from
// the files is escaped. A query in the address ("index.html#q=adams") fills
// the search box, so that a link can lead to one employee's shifts.
QString WeekPageHtml(const Tables& t, const Regional& regional, const std::vector<QString>& calendarFiles);

// What publishing wrote.
struct PublishedWeek {
    QString page;  // the page's path
    int employees = 0;
    int shifts = 0;
    // The user stopped it: some calendars are new, the page is as it was.
    bool stopped = false;
};

// Writes the week's calendars into folder (made when missing), then the page
// that links to them, each file whole through the safe write: a file already
// there is either the old one or the new one. progress gets the share of the
// calendars written (0 .. 100) and returns false to stop.
Result<PublishedWeek> PublishWeek(
    const Tables& t, const Regional& regional, const QString& folder, const QString& timeZoneId,
    const std::function<bool(int)>& progress = [](int) { return true; });

// "Published the week of 3 employees and their 15 shifts to /home/ann/week/index.html"
QString PublishedText(const PublishedWeek& published);

// File > Publish Week: a folder asked for (a page already in it replaced
// only when the user agrees), then the week written there; what was written,
// or why not, is said in a message.
void PublishWeekCommand(Context& ctx);

}  // namespace qv
