// The week for the staff: a printed page for each employee, and the week as
// a web page with each employee's calendar beside it.

#include "reports/staff_week.h"
#include "reports/employee_schedules.h"
#include "reports/week_publish.h"

#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "schedule/week_build.h"
#include "support/file_size_limit.h"
#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// One row of the week's staff as a test writes it down. MakeWeek turns it into an EmployeeRecord
// plus shift cells. An id of 0 stands for an emptied row, whose names and shifts are then ignored.
// Days count from 0 for Sunday and slots are half hours from midnight, so {1, 18, 35} is Monday
// from 9:00a to 5:30p. List a day once per person: a second entry would overwrite the cell, yet
// still add to the hours.
struct Person {
    const char* last;
    const char* first;
    int id;
    // day -> (start slot, end slot)
    std::vector<std::tuple<int, int, int>> shifts;
};

// A week of 7/14/96 in department "Sales" with these employees, as opening
// it would leave the tables.
void MakeWeek(test::TestApp& app, const std::vector<Person>& people) {
    Tables& t = app.t;
    t.TimeLabel = SlotTexts();
    t.DeptCount = 1;
    t.DeptNames = {u"Sales"_s};
    t.DeptBudgets = {1000.0};
    t.SchedDept = 0;
    t.WeekStart = u"07/14/96"_s;
    // Counts the emptied rows too, so a person's position in the list is also the row in SchedEmp,
    // Sched and EmpHours.
    t.SchedEmpCount = static_cast<int>(people.size());
    // Has to come before the loop, which writes into Sched and EmpHours by index.
    ResetWeekArrays(t);
    t.SchedEmp.assign(people.size(), EmployeeRecord{});
    for (size_t e = 0; e < people.size(); ++e) {
        const Person& p = people[e];
        EmployeeRecord& r = t.SchedEmp[e];
        // The row keeps its default record and its place, so the people after it keep their own
        // indexes.
        if (p.id == 0)
            continue;  // a row whose employee is gone
        r.lastName.set(QString::fromUtf8(p.last));
        r.firstName.set(QString::fromUtf8(p.first));
        r.empId = static_cast<std::int16_t>(p.id);
        r.wage = 12.5F;
        r.hourly = kTrue;
        float hours = 0;
        for (const auto& [d, start, end] : p.shifts) {
            // The times are stored as given, even when the end is before the start. That lets a
            // test build a cell that is marked scheduled but holds no real shift.
            t.Sched[e][static_cast<size_t>(d)] = {kTrue, static_cast<std::int16_t>(start),
                                                  static_cast<std::int16_t>(end), 1};
            // Half an hour for each slot: 18 to 35 is 17 slots, or 8.5 hours. A reversed pair such
            // as 30 to 20 counts as 0 and does not take hours away.
            hours += static_cast<float>(std::max(end - start, 0)) * 0.5F;
        }
        t.EmpHours[e] = hours;
    }
    // Copied after the loop, so that the employee table holds the filled records and not the blank
    // ones.
    t.EmpTable = t.SchedEmp;
    t.WeekOpen = true;
}

// The lines of each printed page, top to bottom: the texts drawn at one
// height, left to right, joined by "|".
std::vector<QStringList> PageLines(const QStringList& calls) {
    // Each page is keyed by height and then by horizontal position, so the maps sort the texts
    // into reading order whatever order they were drawn in. Two texts at exactly the same point
    // would leave just the later one.
    std::vector<std::map<int, std::map<int, QString>>> pages(1);
    static const QRegularExpression text(u"^text (-?\\d+) (-?\\d+) (.*)$"_s);
    for (const QString& call : calls) {
        // A "page" call separates two pages; it does not open the first one, which is there from
        // the start. A target with no calls therefore still gives one page, with no lines.
        if (call == u"page"_s)
            pages.emplace_back();
        else if (const auto m = text.match(call); m.hasMatch())
            pages.back()[m.captured(2).toInt()][m.captured(1).toInt()] = m.captured(3);
    }
    std::vector<QStringList> lines;
    for (const auto& page : pages) {
        QStringList out;
        for (const auto& [y, texts] : page) {
            QStringList line;
            for (const auto& [x, t] : texts)
                line << t;
            out << line.join(u'|');
        }
        lines.push_back(out);
    }
    return lines;
}

TEST(EmployeeSchedules, EachEmployeeGetsAPageOfHisWeekWithoutHisWage) {
    test::TestApp app;
    // Three rows but two expected pages: the emptied row in the middle must not print a sheet.
    // Adams has 8.5 hours on Monday and 8 on Wednesday, which gives the 16.5 at the foot of the
    // page.
    MakeWeek(app, {{"Adams", "Pat", 1, {{1, 18, 35}, {3, 14, 30}}},
                   {"", "", 0, {}},
                   // A cell marked scheduled whose times make no shift is no shift.
                   {"Baker", "Lee", 2, {{0, 30, 20}}}});
    test::RecordingPrintTarget target;
    LayoutEmployeeSchedules(app.t, app.regional, target);
    const std::vector<QStringList> pages = PageLines(target.calls);
    ASSERT_EQ(pages.size(), 2U);

    // The whole page is compared, so a wage printed anywhere on it would fail the test.
    EXPECT_EQ(pages[0],
              (QStringList{u"Adams, Pat"_s, u"Dept: Sales     Week Beginning: 07/14/96"_s,
                           u"Day|Date|Shift|Hours"_s, u"Sunday|7/14/96|Off"_s,
                           u"Monday|7/15/96|9:00a-5:30p|8.5"_s, u"Tuesday|7/16/96|Off"_s,
                           u"Wednesday|7/17/96|7:00a-3:00p|8"_s, u"Thursday|7/18/96|Off"_s,
                           u"Friday|7/19/96|Off"_s, u"Saturday|7/20/96|Off"_s, u"Week Hours|16.5"_s}));
    EXPECT_EQ(pages[1].value(0), u"Baker, Lee"_s);
    EXPECT_EQ(pages[1].value(3), u"Sunday|7/14/96|Off"_s);
    EXPECT_EQ(pages[1].value(10), u"Week Hours|0"_s);
}

TEST(EmployeeSchedules, AWeekWithoutEmployeesPrintsItsHeadingOnOnePage) {
    test::TestApp app;
    MakeWeek(app, {});
    test::RecordingPrintTarget target;
    LayoutEmployeeSchedules(app.t, app.regional, target);
    const std::vector<QStringList> pages = PageLines(target.calls);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages[0], QStringList{u"Dept: Sales     Week Beginning: 07/14/96"_s});
}

TEST(EmployeeSchedules, PrintsOncePerCopyAndStopsWhenAsked) {
    test::TestApp app;
    std::vector<Person> people;
    for (int i = 1; i <= 200; ++i)
        people.push_back({"Young", "Kim", i, {{2, 20, 30}}});
    MakeWeek(app, people);

    // Each copy is expected as a job of its own, with the same drawing calls as the other.
    test::ScriptedPrinter printer;
    printer.choose(PrintChoice{.copies = 2, .preview = false});
    PrintEmployeeSchedules(app.ctx, printer);
    const auto jobs = printer.recorded().jobs();
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_EQ(PageLines(jobs[0]).size(), 200U);
    EXPECT_EQ(jobs[0], jobs[1]);
    EXPECT_EQ(app.status.text(), u"Ready"_s);

    // A second printer, so that its recording holds nothing from the finished jobs. The stopped
    // run must abort once and leave fewer pages than the 200 employees need.
    test::ScriptedPrinter stopped;
    stopped.choose(PrintChoice{});
    stopped.stopAt = 1;
    PrintEmployeeSchedules(app.ctx, stopped);
    EXPECT_EQ(stopped.aborts, 1);
    EXPECT_LT(PageLines(stopped.recorded().calls).size(), 200U);
}

// Every text of the files reaches the page as text: none can open an element,
// leave an attribute or end the page's own script.
TEST(WeekPage, TextsFromTheFilesAreEscaped) {
    test::TestApp app;
    // The names try an element, both kinds of quote, an ampersand, the end of a script and a
    // control character. Quotes matter because names also land in attributes such as data-name.
    MakeWeek(app, {{"<img src=x>", "\"Al\" & 'Bo'", 1, {{1, 18, 35}}},
                   {"</script><script>", "X\x01Y", 2, {{1, 16, 20}}}});
    app.t.DeptNames[0] = u"R&D</title><b>"_s;
    app.t.WeekStart = u"07/14/96<i>"_s;
    // The list of calendar file names runs parallel to the employee rows, one entry for each.
    const QString page = WeekPageHtml(app.t, app.regional, {u"1-img.ics"_s, u"2-script.ics"_s});

    EXPECT_FALSE(page.contains(u"<img"_s));
    EXPECT_FALSE(page.contains(u"<b>"_s) || page.contains(u"<i>"_s));
    // The one script is the page's own. An unescaped second name would raise both this count and
    // the next.
    EXPECT_EQ(page.count(u"<script"_s), 1);
    EXPECT_EQ(page.count(u"</script>"_s), 1);
    EXPECT_EQ(page.count(u"</title>"_s), 1);
    EXPECT_TRUE(page.contains(u"&lt;img src=x&gt;, &quot;Al&quot; &amp; &#39;Bo&#39;"_s));
    EXPECT_TRUE(page.contains(u"<h1>R&amp;D&lt;/title&gt;&lt;b&gt;</h1>"_s));
    // The control character U+0001 has no place in HTML, so it is expected to turn into a space:
    // "X", U+0001, "Y" reads "X Y".
    EXPECT_FALSE(page.contains(QChar(1)));
    EXPECT_TRUE(page.contains(u"X Y"_s));
}

TEST(WeekPage, EachDayListsItsShiftsEarliestFirstAndLinksEachCalendar) {
    test::TestApp app;
    // Ann's row comes first but her Tuesday starts at slot 30, 3:00p, while Bob's starts at slot
    // 12, 6:00a. Listing by row instead of by start would put her on top.
    MakeWeek(app, {{"Late", "Ann", 1, {{2, 30, 40}}},
                   {"Early", "Bob", 2, {{2, 12, 20}, {4, 12, 20}}},
                   {"Off", "Cy", 3, {}}});
    // The empty third name means that Cy has no calendar file, so his entry must be a plain span
    // and not a link.
    const QString page = WeekPageHtml(app.t, app.regional, {u"1-Late-Ann.ics"_s, u"2-Early-Bob.ics"_s, {}});

    // The lazy match ends at the nearest closing tag; a greedy one would swallow the seven days as
    // a single section. The dot has to match line breaks because a section may span several lines.
    static const QRegularExpression section(u"<section class=\"day\".*?</section>"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    QStringList days;
    for (auto it = section.globalMatch(page); it.hasNext();)
        days << it.next().captured(0);
    ASSERT_EQ(days.size(), 7);
    EXPECT_TRUE(days[0].contains(u"Sunday <span class=\"date\">7/14/96</span>"_s));
    EXPECT_TRUE(days[0].contains(u"<p class=\"none\">No shifts.</p>"_s));
    const qsizetype early = days[2].indexOf(u"Early, Bob"_s);
    const qsizetype late = days[2].indexOf(u"Late, Ann"_s);
    // indexOf gives -1 for a missing name, so this one condition checks that both names are there
    // and that Bob comes first.
    EXPECT_TRUE(early >= 0 && late > early) << days[2].toStdString();
    // A day with shifts still carries the "No shifts." paragraph, but hidden. The search can then
    // reveal it when the filter leaves nobody on that day.
    EXPECT_TRUE(days[2].contains(u"<p class=\"none\" hidden>"_s));
    EXPECT_TRUE(days[4].contains(u"6:00a-10:00a"_s));
    EXPECT_FALSE(days[4].contains(u"Late, Ann"_s));

    EXPECT_TRUE(
        page.contains(u"<a class=\"who\" href=\"2-Early-Bob.ics\" type=\"text/calendar\">Early, Bob</a>"
                      u"<span>2 shifts, 8 hours</span>"_s));
    EXPECT_TRUE(page.contains(u"<span class=\"who\">Off, Cy</span><span>0 shifts, 0 hours</span>"_s));
    EXPECT_FALSE(page.contains(u"http"_s)) << "nothing comes from elsewhere";
}

// The calendars' names come from the employees' names: none may reach
// outside the folder, hide itself or take another's place.
TEST(PublishWeek, WritesTheCalendarsUnderSafeUniqueNamesAndThePageLinkingThem) {
    test::TestApp app;
    // Rows 3 to 5 share an id and differ at most in letter case, so their names would collide on a
    // file system that ignores case. Rows 1, 2 and 6 bring path separators and a leading dot.
    MakeWeek(app, {{"../../etc", "passwd", 1, {{1, 18, 35}}},
                   {".hidden", "", 2, {}},
                   {"Smith", "Ann", 3, {{2, 18, 35}}},
                   {"SMITH", "ANN", 3, {{3, 18, 35}}},
                   {"Smith", "Ann", 3, {}},
                   {"Ng/Ho\\Li", "", 4, {}}});
    // The test does not create this folder; publishing has to make it, along with its parent.
    const QString folder = app.path(u"site/week 29"_s);
    const Result<PublishedWeek> published = PublishWeek(app.t, app.regional, folder, u"UTC"_s);
    ASSERT_TRUE(published) << published.error().message().toStdString();
    // Employees without shifts are counted and get a calendar too; the three shifts belong to rows
    // 1, 3 and 4.
    EXPECT_EQ(published->employees, 6);
    EXPECT_EQ(published->shifts, 3);
    EXPECT_EQ(published->page, QDir(folder).filePath(u"index.html"_s));

    // Hidden files are listed as well, so a calendar whose name kept its leading dot would show up
    // here.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    // The first Smith keeps the plain name and later ones get -2 and -3, even though SMITH differs
    // in case. The sort goes by character code: capitals come before small letters, and "-" before
    // ".", which puts "3-Smith-Ann-3.ics" ahead of "3-Smith-Ann.ics".
    EXPECT_EQ(files, (QStringList{u"1-etc-passwd.ics"_s, u"2-hidden.ics"_s, u"3-SMITH-ANN-2.ics"_s,
                                  u"3-Smith-Ann-3.ics"_s, u"3-Smith-Ann.ics"_s, u"4-Ng_Ho_Li.ics"_s,
                                  u"index.html"_s}));
    QFile page(published->page);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    static const QRegularExpression link(u"href=\"([^\"]*)\""_s);
    QStringList linked;
    for (auto it = link.globalMatch(html); it.hasNext();)
        linked << it.next().captured(1);
    linked.sort();
    // The first six sorted files are the calendars, since index.html sorts after the digits.
    // Comparing full lists catches a missing, repeated or stray link.
    EXPECT_EQ(linked, files.mid(0, 6));

    QFile smith(QDir(folder).filePath(u"3-SMITH-ANN-2.ics"_s));
    ASSERT_TRUE(smith.open(QIODevice::ReadOnly));
    // Proves that the -2 file holds the second Smith's week: her shift is on day 3, Wednesday the
    // 17th, at slot 18, or 09:00. The first Smith works on the 16th. The closing Z comes from
    // publishing in UTC.
    EXPECT_TRUE(smith.readAll().contains("DTSTART:19960717T090000Z"));
}

TEST(PublishWeek, AFailedWriteIsReportedWithTheFileAndItsReason) {
    test::TestApp app;
    MakeWeek(app, {{"Adams", "Pat", 1, {{1, 18, 35}}}});
    // An ordinary file stands where the folder should go, so the folder cannot be made.
    QFile blocker(app.path(u"taken"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Result<PublishedWeek> onFile = PublishWeek(app.t, app.regional, blocker.fileName(), u"UTC"_s);
    ASSERT_FALSE(onFile);
    EXPECT_TRUE(onFile.error().message().contains(u"taken"_s)) << onFile.error().message().toStdString();

    const QString folder = app.path(u"full"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Starts out as an error because the result is assigned inside the block below but checked
    // after it.
    Result<PublishedWeek> full = Error{};
    {
        // Sixteen bytes are too few for a calendar, so the first write fails. The limit lives just
        // as long as this block and does not touch what the checks write afterwards.
        const test::FileSizeLimit limit(16);
        full = PublishWeek(app.t, app.regional, folder, u"UTC"_s);
    }
    ASSERT_FALSE(full);
    EXPECT_TRUE(full.error().message().contains(u"1-Adams-Pat.ics"_s))
        << full.error().message().toStdString();
    // The page is written after the calendars, so a failure among them must not leave a page with
    // dead links.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(u"index.html"_s)));
}

TEST(PublishWeek, StoppedItLeavesThePageAsItWas) {
    test::TestApp app;
    std::vector<Person> people;
    for (int i = 1; i <= 200; ++i)
        people.push_back({"Young", "Kim", i, {{2, 20, 30}}});
    MakeWeek(app, people);
    const QString folder = app.path(u"site"_s);
    // The callback says to go on at the first call and to stop at the second. With 128 calendars
    // written by then, that works out to one call for each 64 files.
    int asked = 0;
    const Result<PublishedWeek> published =
        PublishWeek(app.t, app.regional, folder, u"UTC"_s, [&asked](int percent) {
            EXPECT_GT(percent, 0);
            return ++asked < 2;
        });
    ASSERT_TRUE(published) << published.error().message().toStdString();
    // Stopping is not an error: the result holds a value, with its stopped flag set.
    EXPECT_TRUE(published->stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(QDir(folder).entryList({u"*.ics"_s}, QDir::Files).size(), 128);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(u"index.html"_s)));
}

// The published page in a real browser: Debian's chromium, headless.
class PublishedWeekInBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping or failing an assertion in SetUp keeps the test body from running, so the tests
        // can rely on a published folder and a browser.
        chromium = QStandardPaths::findExecutable(u"chromium"_s);
        if (chromium.isEmpty())
            GTEST_SKIP() << "chromium is not installed (scripts/setup installs it): the page is not tried in "
                            "a browser";
        // These four bring a very long name, accents, markup and a shift that ends at midnight
        // (slot 48). They have six shifts between them; with the 36 below, the week has 42.
        std::vector<Person> people = {
            {"Wolfeschlegelsteinh", "Maximilianusxyz", 1, {{0, 14, 30}, {6, 30, 48}}},
            {"José", "María", 2, {{0, 12, 20}, {2, 12, 20}}},
            {"<b>Bold</b>", "Tag", 3, {{2, 20, 36}}},
            {"Adams", "Pat", 4, {{2, 20, 36}}}};
        // The day is (i % 6) + 1, so ids 5 to 40 put six people on each day from Monday to
        // Saturday. The first two people cover Sunday, so no day is empty before a search.
        for (int i = 5; i <= 40; ++i)
            people.push_back({"Young", "Kim", i, {{(i % 6) + 1, 18, 35}}});
        MakeWeek(app, people);
        // A department's name may be one long word, wider than a phone.
        app.t.DeptNames[0] = u"Wholesaleandretailhardwareandgardensupplies"_s;
        folder = app.path(u"published"_s);
        const Result<PublishedWeek> published = PublishWeek(app.t, app.regional, folder, u"UTC"_s);
        ASSERT_TRUE(published) << published.error().message().toStdString();
    }

    // Runs chromium headless on url with more arguments; its standard output.
    QByteArray Chromium(const QStringList& arguments, const QString& url) {
        // The channels are kept apart so that the browser's messages on standard error do not mix
        // with the page it dumps. The profile lies under the test's own path, away from a user's
        // settings.
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(chromium,
                QStringList{u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--hide-scrollbars"_s,
                            u"--user-data-dir="_s + app.path(u"profile"_s)} +
                    arguments + QStringList{url});
        // After a kill the second wait lets the process end before its QProcess is destroyed. The
        // failure is recorded without leaving the function, so callers still get whatever output
        // there was.
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "chromium did not finish";
        }
        return p.readAllStandardOutput();
    }

    // The page shown width pixels wide in a frame of a page of the test's own,
    // searched for query through the address and then for typed in the box
    // (unless typed is null): its width, the width of its content, the names
    // left visible and the days that show "No shifts."
    QJsonObject Probe(int width, const QString& query, const QString& typed = {}) {
        // Makes a JavaScript literal of the typed text. It is wrapped in an array because a
        // QJsonDocument holds an array or an object, and "[0]" takes it out again: <b> becomes
        // ["<b>"][0]. Null means that the box is left alone, while an empty string clears it.
        const QString typedJs =
            typed.isNull()
                ? u"null"_s
                : QString::fromUtf8(QJsonDocument(QJsonArray{typed}).toJson(QJsonDocument::Compact)) +
                      u"[0]"_s;
        // The width goes in first; the other two share one arg call, which fills both in a single
        // pass. Chained calls could mistake an escape in the encoded query, such as the %3 of %3C,
        // for the third placeholder. In the script, a hidden element has no offsetParent. The
        // clipped count allows one pixel for rounding and leaves out inline elements, whose
        // clientWidth is 0.
        const QString harness =
            uR"(<!DOCTYPE html><html><body style="margin:0">
<iframe id="f" style="border:0;width:%1px;height:844px" src="index.html#q=%2"></iframe>
<script>
var f=document.getElementById('f');
f.addEventListener('load',function(){
var d=f.contentDocument,typed=%3;
if(typed!==null){var box=d.getElementById('find');box.value=typed;box.dispatchEvent(new Event('input'));}
function shown(s){return [].slice.call(d.querySelectorAll(s)).filter(function(e){return e.offsetParent!==null;});}
var out={scrollWidth:d.documentElement.scrollWidth,width:f.contentWindow.innerWidth,
names:shown('li[data-name]').map(function(e){return e.getAttribute('data-name');}),
emptyDays:shown('p.none').length,
clipped:[].slice.call(d.querySelectorAll('header *,main *,#calendars *')).filter(function(e){return e.scrollWidth>e.clientWidth+1&&getComputedStyle(e).display!=='inline';}).length};
var p=document.createElement('pre');p.id='probe';p.textContent=JSON.stringify(out);document.body.appendChild(p);
});
</script></body></html>)"_s.arg(width)
                .arg(QString::fromLatin1(QUrl::toPercentEncoding(query)), typedJs);
        // Written next to index.html so that the frame's relative address finds it. Truncating
        // lets each probe replace the one before.
        QFile file(QDir(folder).filePath(u"probe.html"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(harness.toUtf8());
        file.close();
        // The file access flag lets the outer page read the frame's document although both are
        // local files. The virtual time budget gives the load handler time to add its result
        // before the page is dumped.
        const QString dom =
            QString::fromUtf8(Chromium({u"--allow-file-access-from-files"_s, u"--window-size=1400,900"_s,
                                        u"--virtual-time-budget=5000"_s, u"--dump-dom"_s},
                                       QUrl::fromLocalFile(file.fileName()).toString()));
        // The script builds this element through the DOM and never spells out the tag, so the
        // pattern matches the result and not the script's source.
        static const QRegularExpression probe(u"<pre id=\"probe\">(.*)</pre>"_s);
        const QRegularExpressionMatch m = probe.match(dom);
        EXPECT_TRUE(m.hasMatch()) << dom.left(500).toStdString();
        QString json = m.captured(1);
        // The dump escapes the text of the element, which would spoil names with markup in them.
        // The ampersand goes last: if it went first, "&amp;lt;" would end up as "<" instead of
        // "&lt;".
        json.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
        // Without a match this is an empty object, whose numbers read as 0 and whose names read as
        // an empty list.
        return QJsonDocument::fromJson(json.toUtf8()).object();
    }

    // The names come from the data-name attributes as plain text, in page order: first the shifts
    // of the days, then the calendars. One person can therefore appear several times.
    static QStringList Names(const QJsonObject& probe) {
        QStringList names;
        for (const QJsonValue& v : probe[u"names"_s].toArray())
            names << v.toString();
        return names;
    }

    // Its folder also holds the browser profile and the screenshots.
    test::TestApp app;
    QString chromium;
    QString folder;
};

TEST_F(PublishedWeekInBrowser, ThePageShowsTheWeekAsTextAndRunsNothingFromTheFiles) {
    const QString dom =
        QString::fromUtf8(Chromium({u"--virtual-time-budget=3000"_s, u"--dump-dom"_s},
                                   QUrl::fromLocalFile(QDir(folder).filePath(u"index.html"_s)).toString()));
    // The dump escapes text again, so a name shown as plain text reads &lt;b&gt; here. Slots 30 to
    // 48 give "3:00p-12:00a". In the calendar's name the accented letter inside María becomes "_",
    // while the one at the end of José is dropped.
    for (const QString& text :
         {u"Week Beginning 07/14/96"_s, u"Sunday"_s, u"7/20/96"_s, u"Wolfeschlegelsteinh, Maximilianusxyz"_s,
          u"José, María"_s, u"3:00p-12:00a"_s, u"&lt;b&gt;Bold&lt;/b&gt;, Tag"_s, u"2-Jos-Mar_a.ics"_s})
        EXPECT_TRUE(dom.contains(text)) << text.toStdString();
    EXPECT_FALSE(dom.contains(u"<b>"_s));
    EXPECT_EQ(dom.count(u"<script"_s), 1);
}

TEST_F(PublishedWeekInBrowser, NothingOverflowsAPhoneNorTheDesktop) {
    for (const int width : {390, 1280}) {
        SCOPED_TRACE(width);
        const QJsonObject probe = Probe(width, {});
        // Checks the probe itself first: the frame really has the width asked for, so the overflow
        // checks below mean something.
        EXPECT_EQ(probe[u"width"_s].toInt(), width);
        EXPECT_LE(probe[u"scrollWidth"_s].toInt(), width);
        EXPECT_EQ(probe[u"clipped"_s].toInt(), 0) << "no text runs out of its box";
        EXPECT_EQ(Names(probe).size(), 42 + 40);  // the shifts of the days, then the calendars
        EXPECT_EQ(probe[u"emptyDays"_s].toInt(), 0);
    }
    // The frame is measured above; here the page is drawn in a real window of each size.
    for (const auto& [size, file] :
         {std::pair{u"390,844"_s, u"phone.png"_s}, {u"1280,900"_s, u"desktop.png"_s}}) {
        const QString shot = app.path(file);
        Chromium({u"--window-size="_s + size, u"--screenshot="_s + shot},
                 QUrl::fromLocalFile(QDir(folder).filePath(u"index.html"_s)).toString());
        QFile png(shot);
        ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << shot.toStdString();
        const QByteArray head = png.read(24);
        ASSERT_TRUE(head.startsWith("\x89PNG"));
        // A PNG starts with 8 bytes of signature, then the length and type of its header chunk, 4
        // bytes each. The image width follows at bytes 16 to 19, highest byte first.
        const auto width = (static_cast<quint8>(head[16]) << 24) | (static_cast<quint8>(head[17]) << 16) |
                           (static_cast<quint8>(head[18]) << 8) | static_cast<quint8>(head[19]);
        EXPECT_EQ(QString::number(width), size.section(u',', 0, 0));
    }
}

TEST_F(PublishedWeekInBrowser, TheSearchBoxFiltersWithoutAServer) {
    // A null typed text leaves the box untouched, so the query from the address decides. Empty
    // names together with 0 empty days stand for "everyone is shown"; a search that finds nobody
    // has empty names but 7 empty days. José has two shifts and one calendar, hence three names,
    // and the other five days are empty.
    const struct {
        QString query;
        QString typed;
        QStringList names;
        int emptyDays;
    } cases[] = {
        // From the address, without regard to case or accents.
        {u"jose"_s, {}, {u"José, María"_s, u"José, María"_s, u"José, María"_s}, 5},
        {u"ADAMS"_s, {}, {u"Adams, Pat"_s, u"Adams, Pat"_s}, 6},
        // Typed into the box, after the address's query.
        {u"adams"_s, u"<b>"_s, {u"<b>Bold</b>, Tag"_s, u"<b>Bold</b>, Tag"_s}, 6},
        {u"adams"_s, u""_s, {}, 0},
        {u"nobody"_s, {}, {}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.query + u" / "_s + c.typed).toStdString());
        // Uses the phone width; the filter is what is tested here, not the layout.
        const QJsonObject probe = Probe(390, c.query, c.typed);
        // Listing 82 names would be unwieldy, so this case checks their number: 42 shifts and 40
        // calendars.
        if (c.names.isEmpty() && c.emptyDays == 0) {
            EXPECT_EQ(Names(probe).size(), 42 + 40) << "an emptied box shows everyone again";
        } else {
            EXPECT_EQ(Names(probe), c.names);
        }
        EXPECT_EQ(probe[u"emptyDays"_s].toInt(), c.emptyDays);
    }
}

}  // namespace
}  // namespace qv
