#include "reports/PdfTarget.h"
#include "reports/QtPrinter.h"

#include "reports/employee_list.h"
#include "reports/employee_schedules.h"
#include "reports/printouts.h"
#include "support/UiTestApp.h"
#include "support/test_app.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Word {
    double x = 0;
    double y = 0;
    double right = 0;
    QString text;
};

// Every word the extractor finds, page by page, with its box in points.
std::vector<Word> Words(const QString& path) {
    std::vector<Word> words;
    const QRegularExpression word(
        uR"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re"_s);
    for (const QString& line : Output(u"pdftotext"_s, {u"-bbox"_s, path, u"-"_s}).split(u'\n')) {
        if (line.contains(u"<page"_s))
            words.push_back({-1, -1, -1, u"<page>"_s});
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch())
            words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                             m.captured(4)});
    }
    return words;
}

// The ink of each page rendered in grey at a low resolution.
std::vector<double> Ink(const QString& path, const QString& prefix) {
    Output(u"pdftoppm"_s, {u"-r"_s, u"60"_s, u"-gray"_s, u"-png"_s, path, prefix});
    std::vector<double> ink;
    for (int page = 1;; ++page) {
        QImage image;
        if (!image.load(u"%1-%2.png"_s.arg(prefix).arg(page)) &&
            !image.load(u"%1-%2.png"_s.arg(prefix).arg(page, 2, 10, QLatin1Char('0'))))
            break;
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        ink.push_back(sum);
    }
    return ink;
}

const QPageLayout kLetter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18));

using Layout = std::function<void(PrintTarget&)>;

void WriteWithQt(const Layout& layout, const QString& path) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(kLetter);
        // As printing to a file drew it: the jobs in one document.
        PainterTarget target(&pdf, true);
        layout(target);
        ASSERT_TRUE(target.endDoc().ok());
        ASSERT_TRUE(target.close());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void WriteOwn(const Layout& layout, const QString& path) {
    QBuffer none;
    const QPdfWriter probe(&none);
    PdfTarget target(kLetter, probe.resolution(), u"Quorvant"_s);
    layout(target);
    ASSERT_TRUE(target.endDoc().ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(target.finish());
}

struct Printout {
    const char* name;
    int employees;  // enough for a second page
    std::function<void(test::TestApp&, PrintTarget&)> draw;
};

class SameAsQtsEngine : public ::testing::TestWithParam<Printout> {};

// The writer's pages against Qt's engine for the same layout: the same
// words at the same places, the same ink where the glyphs are drawn, every
// face embedded. Names with accents and pairs that the face kerns show the
// characters mapped back and the glyphs placed where the shaping put them.
TEST_P(SameAsQtsEngine, TheSameWordsAtTheSamePlacesInEmbeddedFaces) {
    test::TestApp app;
    test::BuildWeek(app, GetParam().employees);
    app.t.SchedEmp[1].lastName.set(u"Müller-Ødegård"_s);
    app.t.SchedEmp[1].firstName.set(u"Zoë"_s);
    app.t.SchedEmp[3].lastName.set(u"AVATAR WAVY"_s);
    // Beyond Latin, and a combining accent, which shaping places on its
    // letter.
    app.t.SchedEmp[5].lastName.set(u"Παπαδόπουλος"_s);
    app.t.SchedEmp[7].firstName.set(u"Jose\u0301"_s);
    if (!app.t.EmpTable.empty()) {
        app.t.EmpTable[0].lastName.set(u"Müller-Ødegård"_s);
        app.t.EmpTable[0].city.set(u"Tōkyō AVA"_s);
    }
    app.t.WeekPay = 300;
    const Layout layout = [&](PrintTarget& target) { GetParam().draw(app, target); };
    const QString qt = app.path(u"qt.pdf"_s);
    const QString own = app.path(u"own.pdf"_s);
    WriteWithQt(layout, qt);
    WriteOwn(layout, own);

    EXPECT_EQ(Output(u"pdftotext"_s, {u"-layout"_s, own, u"-"_s}).toStdString(),
              Output(u"pdftotext"_s, {u"-layout"_s, qt, u"-"_s}).toStdString());
    const std::vector<Word> expected = Words(qt);
    const std::vector<Word> got = Words(own);
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_GT(expected.size(), 10u);
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_NEAR(got[i].x, expected[i].x, 0.1) << got[i].text.toStdString();
        EXPECT_NEAR(got[i].y, expected[i].y, 0.1) << got[i].text.toStdString();
        EXPECT_NEAR(got[i].right, expected[i].right, 0.1) << got[i].text.toStdString();
    }

    const std::vector<double> qtInk = Ink(qt, app.path(u"qt"_s));
    const std::vector<double> ownInk = Ink(own, app.path(u"own"_s));
    ASSERT_EQ(ownInk.size(), qtInk.size());
    ASSERT_FALSE(qtInk.empty());
    for (size_t p = 0; p < qtInk.size(); ++p)
        EXPECT_NEAR(ownInk[p] / qtInk[p], 1.0, 0.02) << "page " << p + 1;

    const QString fonts = Output(u"pdffonts"_s, {own});
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    for (const QString& line : lines) {
        EXPECT_TRUE(line.contains(u"CID TrueType"_s) && line.contains(u"Identity-H"_s)) << line.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression(u"yes\\s+yes\\s+yes"_s))) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Printouts, SameAsQtsEngine,
    ::testing::Values(Printout{"Schedule", 70,
                               [](test::TestApp& app, PrintTarget& target) {
                                   LayoutSchedule(app.t, app.regional, target, [](int) { return true; });
                               }},
                      Printout{"WeeklyReport", 70,
                               [](test::TestApp& app, PrintTarget& target) {
                                   LayoutWeeklyReport(app.t, app.regional, target);
                                   // A second copy follows on a new page, as copies to a file do.
                                   ASSERT_TRUE(target.endDoc().ok());
                                   LayoutWeeklyReport(app.t, app.regional, target);
                               }},
                      Printout{"EmployeeSchedules", 8,
                               [](test::TestApp& app, PrintTarget& target) {
                                   LayoutEmployeeSchedules(app.t, app.regional, target);
                               }},
                      Printout{"EmployeeList", 70,
                               [](test::TestApp& app, PrintTarget& target) {
                                   const std::vector<EmployeeListRow> rows = EmployeeListRows(app.t);
                                   ListChecks checks;
                                   checks.fill(true);
                                   LayoutEmployeeList(app.t, app.regional, rows,
                                                      std::vector<bool>(rows.size(), true), checks, target,
                                                      [](int) { return true; });
                               }}),
    [](const ::testing::TestParamInfo<Printout>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A face without TrueType outlines (a CFF OpenType face) cannot be embedded
// as a TrueType subset: it becomes a font of its glyphs' outlines (Type 3),
// drawn the same, its text still read back, never left to the reader to
// stand in a face of its own.
TEST(PdfTargetOutlines, AFaceWithoutTrueTypeOutlinesDrawsAndReadsTheSame) {
    test::TestApp app;
    const Layout layout = [](PrintTarget& target) {
        target.setFont(u"Nimbus Sans"_s, 24, false);
        target.drawText(100, 100, u"Quorvant AVA 123"_s);
        target.setFont(kPrintFace, 24, true);
        target.drawText(100, 1000, u"Quorvant AVA 123"_s);
    };
    const QString qt = app.path(u"qt.pdf"_s);
    const QString own = app.path(u"own.pdf"_s);
    WriteWithQt(layout, qt);
    WriteOwn(layout, own);
    const std::vector<double> qtInk = Ink(qt, app.path(u"qt"_s));
    const std::vector<double> ownInk = Ink(own, app.path(u"own"_s));
    ASSERT_EQ(ownInk.size(), 1u);
    ASSERT_EQ(qtInk.size(), 1u);
    // A filled outline takes its edge pixels a little darker than the
    // reader's own rasterizer takes a glyph's; a missing glyph loses a
    // quarter of the ink here.
    EXPECT_NEAR(ownInk[0] / qtInk[0], 1.0, 0.05);
    const QString fonts = Output(u"pdffonts"_s, {own});
    EXPECT_TRUE(fonts.contains(QRegularExpression(u"Type 3\\s+Custom\\s+yes\\s+no\\s+yes"_s)))
        << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QRegularExpression(u"CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes"_s)))
        << fonts.toStdString();
    EXPECT_EQ(Output(u"pdftotext"_s, {own, u"-"_s}), Output(u"pdftotext"_s, {qt, u"-"_s}));
}

}  // namespace
}  // namespace qv
