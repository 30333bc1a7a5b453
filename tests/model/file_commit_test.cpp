#include "model/file_commit.h"

#include "model/record_file.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// A data folder with a configuration and an employee file, and a settings
// file in a folder of its own.
class FileCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"data"_s));
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"win"_s));
        put(cfg, "old cfg");
        put(dat, "old dat");
        put(ini, "old ini");
    }
    static void put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    QStringList names(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    WriteRecovery recover() const {
        return RecoverWrites(data, {{cfg, {}}, {dat, u"$$$$.$$$"_s}, {ini, {}}});
    }

    QTemporaryDir dir;
    QString data = dir.filePath(u"data"_s);
    QString cfg = dir.filePath(u"data/quorvant.cfg"_s);
    QString dat = dir.filePath(u"data/quorvant.dat"_s);
    QString ini = dir.filePath(u"win/QUORVANT.INI"_s);
    QString journal = dir.filePath(u"data/quorvant.jnl"_s);
};

// Files beside the program's files, and whether an interrupted write left them.
const struct Leftover {
    const char* name;
    bool removed;
} kLeftovers[] = {
    {"data/quorvant.cfg.Ab12Cd", true},  // QSaveFile's
    {"data/quorvant.cfg.xYzabc", true},
    {"data/quorvant.dat.Q9w8e7", true},
    {"data/$$$$.$$$", true},
    {"data/quorvant.jnl.R4t5y6", true},  // a journal never finished
    {"win/QUORVANT.INI.Ziendu", true},
    {"data/quorvant.cfg.backup", false},  // a word
    {"data/quorvant.cfg.201226", false},  // a date
    {"data/quorvant.cfg.Ab12C", false},
    {"data/quorvant.cfg.Ab12Cd.old", false},
    {"data/week.sch.Ab12Cd", false},
};

// What writes left in the folders: temporary files of the program's files go,
// with a word for each file; copies a person made, and the temporary files
// of other files, stay.
TEST_F(FileCommitTest, StartUpRemovesWhatInterruptedWritesLeftAndNothingElse) {
    const auto& cases = kLeftovers;
    for (const auto& c : cases)
        put(dir.filePath(QString::fromLatin1(c.name)), "left");

    const WriteRecovery done = recover();
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(c.name))), !c.removed) << c.name;
    EXPECT_EQ(done.dropped, (QStringList{cfg, dat, ini}));
    EXPECT_TRUE(done.finished.isEmpty());
    EXPECT_FALSE(done.problem);
    EXPECT_TRUE(done.message().contains(u"dropped"_s));
    EXPECT_EQ(bytes(cfg), "old cfg");

    EXPECT_FALSE(recover().any());  // nothing is left for the next start
}

// Start-up looks before it locks the folder: a look that missed a leftover
// would leave it there for good.
TEST_F(FileCommitTest, TheLookBeforeRecoveryFindsEveryLeftoverAndOnlyThose) {
    const std::vector<KeptFile> kept{{cfg, {}}, {dat, u"$$$$.$$$"_s}, {ini, {}}};
    EXPECT_FALSE(WritesLeftToRecover(data, kept));
    for (const Leftover& c : kLeftovers) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        put(path, "left");
        EXPECT_EQ(WritesLeftToRecover(data, kept), c.removed) << c.name;
        QFile::remove(path);
    }
    put(journal, "");
    EXPECT_TRUE(WritesLeftToRecover(data, kept));
}

// Stops a commit as a kill would, in this process: nothing of the commit's
// own runs after the step.
struct Stop {};
class StopAt final : public WriteSteps {
public:
    explicit StopAt(QString name) : name_(std::move(name)) {}
    void step(const QString& what) override {
        if (what == name_)
            throw Stop{};
    }

private:
    QString name_;
};

TEST_F(FileCommitTest, AJournalOfTheProgramsFilesIsFinishedAndADeletionComesLast) {
    StopAt stop(u"replace QUORVANT.INI"_s);
    FileCommit commit(data, &stop);
    commit.remove(dat);
    commit.replace(cfg, "new cfg");
    commit.replace(ini, "new ini");
    EXPECT_THROW((void)commit.commit(), Stop);
    EXPECT_EQ(bytes(cfg), "new cfg");
    EXPECT_EQ(bytes(ini), "old ini");
    EXPECT_EQ(bytes(dat), "old dat");

    const WriteRecovery done = recover();
    EXPECT_EQ(done.finished, (QStringList{ini, dat}));
    EXPECT_FALSE(done.problem);
    EXPECT_EQ(bytes(ini), "new ini");
    EXPECT_FALSE(QFile::exists(dat));
    EXPECT_EQ(names(data), QStringList{u"quorvant.cfg"_s});
    EXPECT_EQ(names(dir.filePath(u"win"_s)), QStringList{u"QUORVANT.INI"_s});
}

// A journal in a shared folder may have been put there by anyone: one that
// names any file but the program's, a deletion outside its folder or a
// temporary file elsewhere is not followed; it stays, and no commit is made
// over it.
TEST_F(FileCommitTest, AJournalNamingOtherFilesIsNotFollowed) {
    const QString victim = dir.filePath(u"victim"_s);
    const QString nativeIni = QString::fromUtf8(QFile::encodeName(ini).toPercentEncoding("/$"));
    const QByteArray header = "Quorvant unfinished change 1\n";
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"another file", header + "replace ../victim victim.Ab12Cd\n"},
        {"a deletion outside the folder", header + "delete " + nativeIni.toUtf8() + "\n"},
        {"a temporary file elsewhere", header + "replace quorvant.cfg ../victim\n"},
        {"a name no write makes", header + "replace quorvant.cfg victim\n"},
        {"not a journal", "replace quorvant.cfg quorvant.cfg.Ab12Cd\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(victim, "mine");
        put(dir.filePath(u"victim.Ab12Cd"_s), "theirs");
        put(dir.filePath(u"data/quorvant.cfg.Ab12Cd"_s), "theirs");
        put(journal, c.text);

        const WriteRecovery done = recover();
        ASSERT_TRUE(done.problem);
        EXPECT_TRUE(done.problem->reason.contains(QDir::toNativeSeparators(journal)));
        EXPECT_EQ(bytes(victim), "mine");
        EXPECT_EQ(bytes(ini), "old ini");
        EXPECT_EQ(bytes(cfg), "old cfg");
        EXPECT_TRUE(QFile::exists(journal));
        EXPECT_TRUE(QFile::exists(dir.filePath(u"data/quorvant.cfg.Ab12Cd"_s)));

        FileCommit commit(data);
        commit.replace(cfg, "new cfg");
        const Status refused = commit.commit();
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.error().what.contains(QDir::toNativeSeparators(cfg)));
        EXPECT_EQ(bytes(cfg), "old cfg");
        QFile::remove(journal);
    }
}

// A failed commit changes no file and leaves nothing behind; the message
// names the file the user knows and the system's reason.
TEST_F(FileCommitTest, AFailureNamesTheFileAndLeavesEverythingAsItWas) {
    Status full;
    {
        test::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        FileCommit commit(data);
        commit.replace(cfg, "new cfg");
        commit.replace(dat, QByteArray(1000, 'x'), u"$$$$.$$$"_s);
        full = commit.commit();
    }
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().what, u"Cannot write "_s + QDir::toNativeSeparators(dat));
    EXPECT_EQ(full.error().reason, qt_error_string(EFBIG));

    // The fixed temporary name is taken by a folder.
    ASSERT_TRUE(QDir(data).mkdir(u"$$$$.$$$"_s));
    FileCommit commit(data);
    commit.replace(dat, "new dat", u"$$$$.$$$"_s);
    const Status blocked = commit.commit();
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().what, u"Cannot write "_s + QDir::toNativeSeparators(dat));
    EXPECT_FALSE(blocked.error().reason.isEmpty());
    ASSERT_TRUE(QDir(data).rmdir(u"$$$$.$$$"_s));

    EXPECT_EQ(bytes(cfg), "old cfg");
    EXPECT_EQ(bytes(dat), "old dat");
    EXPECT_EQ(names(data), (QStringList{u"quorvant.cfg"_s, u"quorvant.dat"_s}));
}

// Turns a file into a folder just before it is replaced, so that the
// replacement fails as late as it can.
class BlockAt final : public WriteSteps {
public:
    BlockAt(QString step, QString path) : step_(std::move(step)), path_(std::move(path)) {}
    void step(const QString& what) override {
        if (what != step_)
            return;
        QFile::remove(path_);
        QDir().mkpath(path_ + u"/inside"_s);
    }

private:
    QString step_;
    QString path_;
};

// A replacement that fails before any file changed gives the change up
// whole; one that fails after leaves it to the next start, which finishes it.
TEST_F(FileCommitTest, AFailedReplacementGivesUpOrIsFinishedAtTheNextStart) {
    {
        BlockAt block(u"replace quorvant.dat"_s, dat);
        FileCommit commit(data, &block);
        commit.replace(dat, "new dat");
        commit.replace(cfg, "new cfg");
        const Status failed = commit.commit();
        ASSERT_FALSE(failed);
        EXPECT_FALSE(failed.error().reason.contains(u"next time"_s));
        EXPECT_EQ(bytes(cfg), "old cfg");
        EXPECT_EQ(names(data), QStringList{u"quorvant.cfg"_s});
        ASSERT_TRUE(QDir(dat).removeRecursively());
        put(dat, "old dat");
    }
    BlockAt block(u"replace quorvant.cfg"_s, cfg);
    FileCommit commit(data, &block);
    commit.replace(dat, "new dat");
    commit.replace(cfg, "new cfg");
    const Status failed = commit.commit();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().what, u"Cannot write "_s + QDir::toNativeSeparators(cfg));
    EXPECT_TRUE(failed.error().reason.contains(u"next time"_s));
    EXPECT_EQ(bytes(dat), "new dat");

    // Until then no record is written over the change.
    EXPECT_FALSE(RecordFile(dat, 4).write(1, "late"));
    EXPECT_EQ(bytes(dat), "new dat");

    ASSERT_TRUE(QDir(cfg).removeRecursively());
    const WriteRecovery done = recover();
    EXPECT_EQ(done.finished, QStringList{cfg});
    EXPECT_EQ(bytes(cfg), "new cfg");
    EXPECT_EQ(names(data), (QStringList{u"quorvant.cfg"_s, u"quorvant.dat"_s}));
}

// A replaced file keeps its mode, a new one is the owner's alone, and a
// linked file is replaced where the link points, the link staying a link.
TEST_F(FileCommitTest, ReplacingKeepsTheModeAndTheLink) {
    ASSERT_EQ(::chmod(QFile::encodeName(cfg).constData(), 0640), 0);
    const QString fresh = dir.filePath(u"data/fresh"_s);
    const QString link = dir.filePath(u"data/link"_s);
    ASSERT_TRUE(QFile::link(ini, link));
    FileCommit commit(data);
    commit.replace(cfg, "new cfg");
    commit.replace(fresh, "new");
    commit.replace(link, "new ini");
    ASSERT_TRUE(commit.commit());

    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    EXPECT_EQ(mode(cfg), 0640u);
    EXPECT_EQ(mode(fresh), 0600u);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytes(ini), "new ini");
    EXPECT_EQ(bytes(cfg), "new cfg");
    EXPECT_FALSE(QFile::exists(journal));
}

}  // namespace
}  // namespace qv
