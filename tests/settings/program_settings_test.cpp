#include "settings/program_settings.h"

#include "model/tables.h"
#include "support/cfg_bytes.h"
#include "support/file_size_limit.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::CfgBytes;
using test::TestApp;
using Lists = ProgramSettings::Lists;

// Every shift of every day with its own start, end and third value: day d,
// shift s starts at 4 * d + 2 * s + 1, ends 4 later, third value 900 + entry.
CfgBytes Week() {
    CfgBytes cfg;
    for (int d = 0; d < 7; ++d)
        for (int s = 0; s < 3; ++s) {
            const int e = d * 9 + s * 3;
            cfg.i16(20 + e, static_cast<std::int16_t>(d * 4 + 2 * s + 1));
            cfg.i16(21 + e, static_cast<std::int16_t>(d * 4 + 2 * s + 5));
            cfg.i16(22 + e, static_cast<std::int16_t>(900 + e));
        }
    // The password records, the spare setting as a text, protection off and
    // the last employee id: only 99 and 100 of them are the dialog's.
    cfg.i16(83, -1).text(84, "$argon2id$kept").f64(99, 3.25).i16(100, 0).i16(101, 12);
    return cfg;
}

TEST(ProgramSettings, ListsHoldNoneTheSlotsAndTheEndOfTheDay) {
    const auto texts = ProgramSettings::ListTexts();
    EXPECT_EQ(texts[0], u"(none)"_s);
    EXPECT_EQ(texts[1], u"12:00a"_s);
    EXPECT_EQ(texts[2], u"12:30a"_s);
    EXPECT_EQ(texts[48], u"11:30p"_s);
    EXPECT_EQ(texts[49], u"12:00a"_s);
}

TEST(ProgramSettings, AFreshFileShowsNoneForEveryDay) {
    TestApp app;
    ASSERT_TRUE(CfgBytes().save(app.t.CfgFile));  // 0 bytes
    ProgramSettings settings(app.t, app.settings);
    ASSERT_TRUE(settings.load());
    EXPECT_FALSE(settings.protect());
    EXPECT_FALSE(settings.damaged());
    EXPECT_EQ(settings.currentDay(), 0);
    Lists shown = settings.LoadDayShiftTimes(0);
    for (int d = 0; d < 7; ++d) {
        shown = settings.chooseDay(d, shown);
        EXPECT_EQ(shown, Lists{}) << "day " << d;
    }
}

TEST(ProgramSettings, OkStoresEveryVisitedDayAndCarriesTheRestBack) {
    TestApp app;
    const CfgBytes before = Week();
    ASSERT_TRUE(before.save(app.t.CfgFile));
    ProgramSettings settings(app.t, app.settings);
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.LoadDayShiftTimes(0), (Lists{1, 5, 3, 7, 5, 9}));

    // Monday: shift 1 from the first "12:00a" to the last, shift 3 none.
    Lists monday = settings.chooseDay(1, settings.LoadDayShiftTimes(0));
    EXPECT_EQ(monday, (Lists{5, 9, 7, 11, 9, 13}));
    monday[0] = 1;
    monday[1] = 49;
    monday[4] = 0;
    monday[5] = 0;
    const Lists tuesday = settings.chooseDay(2, monday);
    EXPECT_EQ(tuesday, (Lists{9, 13, 11, 15, 13, 17}));
    // Back on Monday the edited times show.
    EXPECT_EQ(settings.chooseDay(1, tuesday), (Lists{1, 49, 7, 11, 0, 0}));
    settings.setProtect(true);

    // Nothing reaches the file or the program before OK.
    EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).b, before.b);
    EXPECT_EQ(app.t.ShiftTimes, (std::array<std::int16_t, 63>{}));

    ASSERT_TRUE(settings.accept(Lists{1, 49, 7, 11, 0, 0}));
    CfgBytes expected = before;
    expected.i16(29, 1).i16(30, 49).i16(35, 0).i16(36, 0).i16(100, -1);
    const CfgBytes after = CfgBytes::FromFile(app.t.CfgFile);
    EXPECT_EQ(after.b, expected.b);
    for (int e = 0; e < 63; ++e)
        EXPECT_EQ(app.t.ShiftTimes[static_cast<size_t>(e)],
                  qFromLittleEndian<std::int16_t>(after.record(20 + e).constData() + 2))
            << "entry " << e;
    EXPECT_EQ(app.t.ShiftTimes[11], 909);  // Monday's first third value
}

TEST(ProgramSettings, WithoutOkNothingChanges) {
    TestApp app;
    const CfgBytes before = Week();
    ASSERT_TRUE(before.save(app.t.CfgFile));
    app.t.ShiftTimes.fill(7);
    {
        ProgramSettings settings(app.t, app.settings);
        ASSERT_TRUE(settings.load());
        Lists monday = settings.chooseDay(1, settings.LoadDayShiftTimes(0));
        monday[0] = 20;
        settings.chooseDay(2, monday);
        settings.setProtect(true);
    }
    EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).b, before.b);
    EXPECT_EQ(app.t.ShiftTimes[9], 7);
}

// Values no list shows (the file may come from anywhere) stay as they are
// unless the user picks an entry; a damaged spare setting keeps its bytes.
TEST(ProgramSettings, KeepsWhatItCannotShow) {
    TestApp app;
    CfgBytes before = Week();
    before.i16(20, 60).i16(21, -3).raw(99, QByteArray("\x63\x00zz", 4)).raw(100, QByteArray("\x07\x00", 2));
    ASSERT_TRUE(before.save(app.t.CfgFile));
    ProgramSettings settings(app.t, app.settings);
    ASSERT_TRUE(settings.load());
    ASSERT_TRUE(settings.damaged());
    EXPECT_TRUE(settings.damaged()->what.contains(u"record 99"_s)) << settings.damaged()->what.toStdString();
    // A protection flag that cannot be read shows as on, as start-up takes it.
    EXPECT_TRUE(settings.protect());
    Lists sunday = settings.LoadDayShiftTimes(0);
    EXPECT_EQ(sunday[0], -1);
    EXPECT_EQ(sunday[1], -1);
    sunday[1] = 30;
    ASSERT_TRUE(settings.accept(sunday));
    const CfgBytes after = CfgBytes::FromFile(app.t.CfgFile);
    EXPECT_EQ(after.record(20), CfgBytes::Int16Record(60));
    EXPECT_EQ(after.record(21), CfgBytes::Int16Record(30));
    EXPECT_EQ(after.record(99), before.record(99));
    EXPECT_EQ(after.record(100), CfgBytes::Int16Record(-1));
}

TEST(ProgramSettings, AFailedSaveKeepsFileAndProgramAsTheyWere) {
    TestApp app;
    CfgBytes before = Week();
    before.i16(300, 1);
    ASSERT_TRUE(before.save(app.t.CfgFile));
    ProgramSettings settings(app.t, app.settings);
    ASSERT_TRUE(settings.load());
    Lists sunday = settings.LoadDayShiftTimes(0);
    sunday[0] = 40;
    {
        test::FileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        const Status saved = settings.accept(sunday);
        ASSERT_FALSE(saved.ok());
        EXPECT_TRUE(saved.error().what.contains(u"quorvant.cfg"_s)) << saved.error().what.toStdString();
    }
    EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).b, before.b);
    EXPECT_EQ(app.t.ShiftTimes[0], 0);
    // The edit is still there to save once the disk has room.
    ASSERT_TRUE(settings.SaveProgramSettings());
    EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).record(20), CfgBytes::Int16Record(40));
    EXPECT_EQ(app.t.ShiftTimes[0], 40);
}

// The time limit goes to the settings file and the shift times to the
// configuration file: whichever of the two cannot be written, neither file
// changes and the error names the one that failed.
TEST(ProgramSettings, AFailedSaveOfANewTimeLimitChangesNeitherFile) {
    const QByteArray tooBig = "[Quorvant]\r\n;" + QByteArray(20000, '-') + "\r\nOptimizeSeconds=42\r\n";
    const struct {
        const char* what;
        QByteArray ini;
        bool bigCfg;
        const char16_t* failing;
    } cases[] = {
        {"settings file too big", tooBig, false, u"QUORVANT.INI"},
        {"configuration file too big, limit stored",
         "[Quorvant]\r\nDirectory=C:\\QUORVANT\r\nOptimizeSeconds=42\r\nDept1=Sales\r\n", true,
         u"quorvant.cfg"},
        {"configuration file too big, no limit stored", "[Quorvant]\r\nDirectory=C:\\QUORVANT\r\n", true,
         u"quorvant.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        CfgBytes cfg = Week();
        if (c.bigCfg)
            cfg.i16(300, 1);
        ASSERT_TRUE(cfg.save(app.t.CfgFile));
        ASSERT_TRUE(app.saveIni(c.ini));
        ProgramSettings settings(app.t, app.settings);
        ASSERT_TRUE(settings.load());
        settings.setOptimizeSeconds(90);
        Lists sunday = settings.LoadDayShiftTimes(0);
        sunday[0] = 40;
        {
            // Between the two files' sizes, or below both.
            test::FileSizeLimit full(16384);
            ASSERT_TRUE(full.active());
            const Status saved = settings.accept(sunday);
            ASSERT_FALSE(saved.ok());
            EXPECT_TRUE(saved.error().what.contains(QString::fromUtf16(c.failing)))
                << saved.error().what.toStdString();
        }
        EXPECT_EQ(app.iniBytes(), c.ini);
        EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).b, cfg.b);
        EXPECT_EQ(app.t.ShiftTimes[0], 0);
    }
}

}  // namespace
}  // namespace qv
