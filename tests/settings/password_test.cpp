/*
 * Tests how the password is stored in the configuration file, checked against it and changed. The
 * tests write a small file of numbered records, set or change the password, and look at the raw
 * bytes as well as the answers, so that harm to other records or traces of the text show up.
 * Record 83 says whether a password is set and record 84 holds its hash. A refused change or a
 * failed write has to leave the file byte for byte as it was.
 */
#include "settings/password.h"

#include "model/config_file.h"
#include "support/cfg_bytes.h"
#include "support/file_size_limit.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QFile>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::CfgBytes;
using test::TestApp;

// A configuration file whose neighbours of the password records hold values
// that must survive: a shift time, the spare setting, protection, the last
// employee id and a budget.
CfgBytes Neighbours() {
    // Record 82 lies just before the password area and 99 to 102 just after it, so a write that
    // ran over either end would change one of them.
    CfgBytes cfg;
    cfg.i16(82, 33).f64(99, 12.5).i16(100, -1).i16(101, 7).f64(102, 500.0);
    return cfg;
}

// A check that could not be made fails the test as well as returning false, so it is not mistaken
// for a wrong password. Tests that expect such an error call CheckPassword themselves.
bool Check(const TestApp& app, const QString& text) {
    const Result<bool> r = CheckPassword(app.t, text);
    EXPECT_TRUE(r.ok()) << r.error().message().toStdString();
    return r.ok() && *r;
}

TEST(Password, ChecksExactlyTheTextThatWasSet) {
    TestApp app;
    ASSERT_TRUE(Neighbours().save(app.t.CfgFile));
    // With no password set the empty text is the right one, and even a single space is wrong.
    const struct {
        const char* typed;
        bool right;
    } none[] = {{"", true}, {"x", false}, {" ", false}};
    for (const auto& c : none) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Check(app, QString::fromUtf8(c.typed)), c.right);
    }

    ASSERT_TRUE(SetPassword(app.t, u"Apple Pie"_s));
    EXPECT_TRUE(PasswordIsSet(app.t).value());
    // Case, a trailing space and a missing part each make the text wrong, and the empty text no
    // longer opens the program.
    const struct {
        const char* typed;
        bool right;
    } set[] = {{"Apple Pie", true},   {"apple pie", false}, {"APPLE PIE", false},
               {"Apple Pie ", false}, {"Apple", false},     {"", false}};
    for (const auto& c : set) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Check(app, QString::fromUtf8(c.typed)), c.right);
    }
}

TEST(Password, KeepsOnlyASaltedHashInRecords83To98) {
    TestApp app;
    const CfgBytes before = Neighbours();
    ASSERT_TRUE(before.save(app.t.CfgFile));
    // The accented letter takes two bytes in UTF-8 and one in Latin-1, so the searches below look
    // for different bytes.
    const QString password = u"Zebra\u00e9 42"_s;

    ASSERT_TRUE(SetPassword(app.t, password));
    const CfgBytes first = CfgBytes::FromFile(app.t.CfgFile);
    EXPECT_EQ(first.records(1, 82), before.records(1, 82));
    EXPECT_EQ(first.records(99, 102), before.records(99, 102));
    EXPECT_EQ(first.b.size(), before.b.size());
    // The flag is a 16-bit -1 while a password is set and 0 after it is removed.
    EXPECT_EQ(first.record(83), CfgBytes::Int16Record(-1));
    // A text record holds two bytes 08 00, the length as a 16-bit little-endian number, and the
    // text from byte 4 on. Taking just that length leaves out the rest of the record.
    const QByteArray hash =
        first.record(84).mid(4, qFromLittleEndian<std::uint16_t>(first.record(84).constData() + 2));
    EXPECT_EQ(first.record(84).left(2), QByteArray("\x08\x00", 2));
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    // Records 85 to 98 are 14 records, all zero: the hash fits in record 84 alone.
    EXPECT_EQ(first.records(85, 98), QByteArray(14 * CfgBytes::kRec, '\0'));
    // No trace of the text in any case or encoding.
    for (const QString& form : {password, password.toLower(), password.toUpper()}) {
        EXPECT_FALSE(first.b.contains(form.toUtf8()));
        EXPECT_FALSE(first.b.contains(form.toLatin1()));
        EXPECT_FALSE(
            first.b.contains(QByteArray(reinterpret_cast<const char*>(form.utf16()), form.size() * 2)));
    }

    // The same password again gets a new salt, and the old hash is gone.
    ASSERT_TRUE(SetPassword(app.t, password));
    const CfgBytes second = CfgBytes::FromFile(app.t.CfgFile);
    EXPECT_NE(second.record(84), first.record(84));
    // The whole file is searched, so a copy of the old hash left in another record would be found
    // too.
    EXPECT_FALSE(second.b.contains(hash));
    EXPECT_TRUE(Check(app, password));

    // The empty text removes it and leaves the area blank.
    ASSERT_TRUE(SetPassword(app.t, QString()));
    const CfgBytes removed = CfgBytes::FromFile(app.t.CfgFile);
    EXPECT_EQ(removed.record(83), CfgBytes::Int16Record(0));
    // Clearing the flag is not enough: the 15 records from 84 to 98, the hash included, must be
    // zero.
    EXPECT_EQ(removed.records(84, 98), QByteArray(15 * CfgBytes::kRec, '\0'));
    EXPECT_EQ(removed.records(99, 102), before.records(99, 102));
    EXPECT_FALSE(PasswordIsSet(app.t).value());
    EXPECT_TRUE(Check(app, QString()));
    EXPECT_FALSE(Check(app, password));
}

TEST(Password, TakesAtMost15Characters) {
    // The limit counts characters, not UTF-16 units: 15 of these are 30 units and are taken, 16
    // are refused.
    const QString face = QString::fromUcs4(U"\U0001F600");  // two UTF-16 units, one character
    const struct {
        const char* name;
        QString text;
        bool taken;
    } cases[] = {
        {"15 letters", QString(15, u'a'), true},
        {"16 letters", QString(16, u'a'), false},
        {"15 characters beyond the basic plane", face.repeated(15), true},
        {"16 characters beyond the basic plane", face.repeated(16), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        ASSERT_TRUE(Neighbours().save(app.t.CfgFile));
        const Status set = SetPassword(app.t, c.text);
        EXPECT_EQ(set.ok(), c.taken);
        if (c.taken) {
            EXPECT_TRUE(Check(app, c.text));
        } else {
            EXPECT_EQ(set.error().message(), u"A password can have at most 15 characters."_s);
            // Neighbours() builds the same bytes each time, so a new one serves as the picture of
            // the untouched file.
            EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).b, Neighbours().b);
        }
    }
}

// A stored form that this program cannot verify lets no text in, the empty
// one included, and says so rather than calling the password wrong.
TEST(Password, AStoredFormItCannotCheckLetsNobodyIn) {
    // The m value is in KiB, so this form asks for 4 GiB of memory and 4000 passes. The check must
    // answer it with an error.
    const QByteArray costly =
        "$argon2id$v=19$m=4194304,t=4000,p=1$c29tZXNhbHRzb21lc2FsdA$"
        "YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXoxMjM0NTY";
    // The first five set the flag to -1, so a password counts as present, but record 84 is missing
    // or holds something that cannot be verified. The last has a flag that is neither -1 nor 0.
    const struct {
        const char* name;
        CfgBytes cfg;
    } cases[] = {
        {"area empty", CfgBytes().i16(83, -1)},
        {"area a number", CfgBytes().i16(83, -1).i16(84, 5)},
        {"another algorithm", CfgBytes().i16(83, -1).text(84, "$argon2i$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA")},
        {"a cost it would not use", CfgBytes().i16(83, -1).text(84, costly)},
        {"not a hash", CfgBytes().i16(83, -1).text(84, "Apple")},
        {"present flag damaged", CfgBytes().raw(83, QByteArray("\x63\x00", 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        ASSERT_TRUE(c.cfg.save(app.t.CfgFile));
        // The empty text is tried because it is the right one when no password is set; a damaged
        // record must not be taken for that state.
        for (const QString& typed : {QString(), u"Apple"_s}) {
            const Result<bool> r = CheckPassword(app.t, typed);
            EXPECT_FALSE(r.ok());
            // The message must not name the hash method found in the file.
            EXPECT_FALSE(r.error().message().contains(u"argon2"_s));
        }
        const auto problem = ChangePassword(app.t, true, u"Apple"_s, u"Pear"_s, u"Pear"_s);
        ASSERT_TRUE(problem.has_value());
        // The two new texts match, so the refusal comes from the old one: without a working check
        // of it, nothing is stored.
        EXPECT_EQ(problem->box, PasswordProblem::Old);
        EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).b, c.cfg.b);
    }
}

TEST(ChangePassword, FollowsTheRulesOfTheSetPasswordDialog) {
    // In each refused row the text in "after" is the one that worked before, or the empty text
    // where no password was set.
    const struct {
        const char* name;
        const char* before;  // nullptr: no password set
        const char* old;
        const char* fresh;
        const char* retyped;
        QString message;  // empty: stored
        PasswordProblem::Box box;
        const char* after;  // the text that opens the program afterwards
    } cases[] = {
        {"old wrong", "Apple", "apple", "Pear", "Pear", u"Incorrect Password"_s, PasswordProblem::Old,
         "Apple"},
        {"new texts differ", "Apple", "Apple", "Pear", "pear", u"Passwords do not match"_s,
         PasswordProblem::New, "Apple"},
        {"changed", "Apple", "Apple", "Pear", "Pear", QString(), PasswordProblem::None, "Pear"},
        {"removed", "Apple", "Apple", "", "", QString(), PasswordProblem::None, ""},
        {"too long", "Apple", "Apple", "abcdefghijklmnop", "abcdefghijklmnop",
         u"A password can have at most 15 characters."_s, PasswordProblem::New, "Apple"},
        {"first password, old ignored", nullptr, "whatever", "Pear", "Pear", QString(), PasswordProblem::None,
         "Pear"},
        {"first password, texts differ", nullptr, "", "Pear", "Peach", u"Passwords do not match"_s,
         PasswordProblem::New, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        ASSERT_TRUE(Neighbours().save(app.t.CfgFile));
        if (c.before)
            ASSERT_TRUE(SetPassword(app.t, QString::fromUtf8(c.before)));
        // Taken after the first password is set, so a refused change is compared with a file that
        // includes its hash.
        const QByteArray unchanged = CfgBytes::FromFile(app.t.CfgFile).b;

        // The second argument says whether a password is set. When it is false the old text is not
        // looked at, which is why "whatever" passes.
        const auto problem = ChangePassword(app.t, c.before != nullptr, QString::fromUtf8(c.old),
                                            QString::fromUtf8(c.fresh), QString::fromUtf8(c.retyped));
        if (c.message.isEmpty()) {
            EXPECT_FALSE(problem.has_value()) << problem->message.toStdString();
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->message, c.message);
            EXPECT_EQ(problem->box, c.box);
            EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).b, unchanged);
        }
        EXPECT_TRUE(Check(app, QString::fromUtf8(c.after)));
        // An empty "after" means that no password is left, either removed or never stored.
        EXPECT_EQ(PasswordIsSet(app.t).value(), *c.after != '\0');
    }
}

TEST(Password, AFailedWriteKeepsTheOldPassword) {
    TestApp app;
    CfgBytes cfg = Neighbours();
    cfg.i16(400, 1);  // a file larger than the limit below
    ASSERT_TRUE(cfg.save(app.t.CfgFile));
    // Set before the limit applies, so there is an old password that the failed write could lose.
    ASSERT_TRUE(SetPassword(app.t, u"Apple"_s));
    const QByteArray before = CfgBytes::FromFile(app.t.CfgFile).b;
    {
        test::FileSizeLimit full(4096);
        // Without a working limit the write below would succeed and the test would prove nothing,
        // so it stops here.
        ASSERT_TRUE(full.active());
        const Status s = SetPassword(app.t, u"Pear"_s);
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.error().what.contains(u"quorvant.cfg"_s)) << s.error().what.toStdString();
        // Removing a password needs a write too. The old text is right and the new ones match, so
        // the problem belongs to no box and None is given along with it.
        const auto problem = ChangePassword(app.t, true, u"Apple"_s, QString(), QString());
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->box, PasswordProblem::None);
    }
    // Comparing the whole file shows that the failed writes neither cut it short nor replaced a
    // part of it.
    EXPECT_EQ(CfgBytes::FromFile(app.t.CfgFile).b, before);
    EXPECT_TRUE(Check(app, u"Apple"_s));
}

}  // namespace
}  // namespace qv
