#include "model/save_file.h"

#include "support/fifo_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

std::optional<struct stat> Stat(const QString& path, bool follow = true) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return std::nullopt;
    return st;
}

mode_t Mode(const QString& path) {
    const auto st = Stat(path);
    return st ? st->st_mode & 07777 : 0;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The modes below are those of a umask of 022, whatever the test was started
// with.
class UsualUmask {
public:
    UsualUmask() : old_(::umask(022)) {}
    ~UsualUmask() { ::umask(old_); }
    UsualUmask(const UsualUmask&) = delete;
    UsualUmask& operator=(const UsualUmask&) = delete;

private:
    mode_t old_;
};

class SaveWholeFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    UsualUmask umask;
};

// The end of a file given after its head was written: a file that gets it
// holds both parts, one that is called off stays as it was, with nothing
// left beside it.
TEST_F(SaveWholeFileTest, AnEndGivenLateCompletesTheFileOrCallsTheWriteOff) {
    struct Case {
        std::optional<QByteArrayView> end;
        QByteArray expected;
    };
    for (const Case& c : {Case{QByteArrayView("tail"), "head-tail"}, Case{std::nullopt, "old week"}}) {
        const QString path = dir.filePath(u"week.sch"_s);
        ASSERT_TRUE(SaveWholeFile(path, "old week").ok());
        bool headOut = false;
        const Status written = SaveWholeFile(path, QByteArrayView("head-"), [&] {
            headOut = true;
            return c.end;
        });
        EXPECT_TRUE(headOut);
        EXPECT_EQ(written.ok(), c.end.has_value());
        EXPECT_EQ(Read(path), c.expected);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"week.sch"_s});
    }
}

// A pipe or a device takes the bytes as a stream and stays what it was:
// renamed over, it would be gone, and the bytes would never reach it.
TEST_F(SaveWholeFileTest, ANamedPipeGetsTheBytesAndStaysAPipe) {
    const QString fifo = dir.filePath(u"pipe"_s);
    test::FifoReader reader(fifo);
    ASSERT_TRUE(reader.ready());
    const QByteArray bytes(300000, 'q');  // more than the pipe holds at once
    const Status written = SaveWholeFile(fifo, bytes, FileAccess::OwnerOnly);
    EXPECT_TRUE(written.ok()) << written.error().message().toStdString();
    EXPECT_EQ(reader.bytes(), bytes);
    const auto st = Stat(fifo, false);
    ASSERT_TRUE(st);
    EXPECT_TRUE(S_ISFIFO(st->st_mode));
    EXPECT_EQ(st->st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
              QStringList{u"pipe"_s});
}

// Neither a pipe that nobody reads nor a reader that leaves early may hang
// the program or end it (SIGPIPE) with the user's week unsaved.
TEST_F(SaveWholeFileTest, APipeWithoutItsReaderFailsAndTheProgramGoesOn) {
    const QString fifo = dir.filePath(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Status unread = SaveWholeFile(fifo, "week");
    ASSERT_FALSE(unread.ok());
    EXPECT_EQ(unread.error().reason, u"No program reads from the pipe."_s);

    // A reader that takes a few bytes and goes.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::thread reader([fd] {
        char few[16];
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, -1) == 1 && ::read(fd, few, sizeof few) < 0) {
        }
        ::close(fd);
    });
    const Status cut = SaveWholeFile(fifo, QByteArray(1 << 22, 'q'));
    reader.join();
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().reason, qt_error_string(EPIPE));
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

TEST_F(SaveWholeFileTest, AFullDeviceIsReportedAndKept) {
    const QString full = u"/dev/full"_s;
    const auto before = Stat(full);
    if (!before || !S_ISCHR(before->st_mode))
        GTEST_SKIP() << "no full device here";
    // Through a link too: the link is followed to the device, never replaced.
    const QString link = dir.filePath(u"out.pdf"_s);
    ASSERT_TRUE(QFile::link(full, link));
    for (const QString& path : {full, link}) {
        SCOPED_TRACE(path.toStdString());
        const Status written = SaveWholeFile(path, "%PDF-1.4");
        ASSERT_FALSE(written.ok());
        EXPECT_TRUE(written.error().what.contains(path)) << written.error().what.toStdString();
        EXPECT_EQ(written.error().reason, qt_error_string(ENOSPC));
        const auto after = Stat(full);
        ASSERT_TRUE(after);
        EXPECT_TRUE(S_ISCHR(after->st_mode));
        EXPECT_EQ(after->st_rdev, before->st_rdev);
        EXPECT_EQ(after->st_ino, before->st_ino);
    }
    const auto st = Stat(link, false);
    ASSERT_TRUE(st);
    EXPECT_TRUE(S_ISLNK(st->st_mode));
}

TEST_F(SaveWholeFileTest, ALinkToAFileStaysALinkAndItsTargetIsReplaced) {
    const QString target = dir.filePath(u"week.sch"_s);
    const QString link = dir.filePath(u"link.sch"_s);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(SaveWholeFile(link, "new").ok());
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
}

// The user's data is the owner's alone; outputs keep the usual modes, and a
// replaced file keeps its own unless it showed the user's data to others. A
// folder shared with its group on purpose keeps the data the group's too.
TEST_F(SaveWholeFileTest, TheUsersDataIsTheOwnersAloneAndOutputsKeepTheirModes) {
    const QString shared = dir.filePath(u"shared"_s);
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    const struct {
        const char* name;
        bool inShared;
        FileAccess access;
        mode_t before;  // 0: no file yet
        mode_t after;
    } cases[] = {
        {"new data file", false, FileAccess::OwnerOnly, 0, 0600},
        {"data file others could read", false, FileAccess::OwnerOnly, 0644, 0600},
        {"data file the group could change", false, FileAccess::OwnerOnly, 0660, 0600},
        {"data file kept private", false, FileAccess::OwnerOnly, 0600, 0600},
        {"new data file of a shared folder", true, FileAccess::OwnerOnly, 0, 0660},
        {"data file of a shared folder others could read", true, FileAccess::OwnerOnly, 0664, 0660},
        {"new output", false, FileAccess::Usual, 0, 0644},
        {"output kept private", false, FileAccess::Usual, 0600, 0600},
        {"output shared with the group", false, FileAccess::Usual, 0664, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(c.inShared ? shared : dir.path()).filePath(QString::fromLatin1(c.name));
        if (c.before != 0) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.before), 0);
        }
        ASSERT_TRUE(SaveWholeFile(path, "bytes", c.access).ok());
        EXPECT_EQ(Read(path), "bytes");
        EXPECT_EQ(Mode(path), c.after);
    }
}

TEST_F(SaveWholeFileTest, AFolderMadeForTheUsersDataIsTheOwnersAlone) {
    const QString data = dir.filePath(u"home/ann/QUORVANT"_s);
    ASSERT_TRUE(MakeOwnerFolder(data + u'/').ok());
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(dir.filePath(u"home/ann"_s)), 0755u);
    // An existing folder is left as it is.
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0750), 0);
    ASSERT_TRUE(MakeOwnerFolder(data).ok());
    EXPECT_EQ(Mode(data), 0750u);

    QFile file(dir.filePath(u"file"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const Status inTheWay = MakeOwnerFolder(file.fileName() + u"/sub"_s);
    ASSERT_FALSE(inTheWay.ok());
    EXPECT_TRUE(inTheWay.error().what.contains(file.fileName())) << inTheWay.error().what.toStdString();
    EXPECT_FALSE(inTheWay.error().reason.isEmpty());
}

}  // namespace
}  // namespace qv
