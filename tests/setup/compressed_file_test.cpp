/*
 * Checks the SZDD compressor and expander against each other, against the system's msexpand and
 * mscompress, and against damaged input. One set of samples, from empty data to text mixed with
 * random bytes, feeds both round trips. The tool test passes files through a temporary folder and
 * needs both programs installed, while the damaged files are made in memory, nearly all from one
 * good file.
 */
#include "setup/compressed_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace qv {
namespace {

// The fixed seed gives the same bytes in each run, so a failure can be repeated. Random bytes hold
// hardly a repeat worth coding, which makes the compressor store them mostly as they are.
QByteArray Random(qsizetype n, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = static_cast<char>(gen.bounded(256));
    return b;
}

// Text with repeats near and far, and runs longer than one match.
QByteArray Text() {
    // The number comes round after 37 lines, so the fixed words repeat close by and a whole line
    // repeats 989 bytes back, inside the format's 4096-byte window.
    QByteArray b;
    for (int i = 0; i < 3000; ++i)
        b += "Shift " + QByteArray::number(i % 37) + " runs 9:00a-5:30p; ";
    b += QByteArray(5000, 'x') + QByteArray(700, ' ');
    return b;
}

struct Sample {
    const char* name;
    QByteArray data;
};

std::vector<Sample> Samples() {
    return {{"empty", {}},
            {"one byte", "A"},
            {"blanks", QByteArray(100, ' ')},
            {"text", Text()},
            {"random", Random(70000, 7)},
            {"text and random", Text() + Random(9000, 3) + Text()}};
}

// Returns void because ASSERT_ leaves its function with a bare return; Read has a value to give
// back and so uses EXPECT_.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray Read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

int RunTool(const QString& program, const QStringList& args, const QString& in = {},
            const QString& out = {}) {
    QProcess p;
    if (!in.isEmpty())
        p.setStandardInputFile(in);
    if (!out.isEmpty())
        p.setStandardOutputFile(out);
    p.start(program, args);
    // A program that cannot start or runs past a minute gives -1, so the callers' comparison with
    // 0 fails.
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitCode();
}

TEST(Szdd, OwnRoundTrip) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        const QByteArray packed = Szdd::Compress(s.data, 'e');
        EXPECT_TRUE(Szdd::IsCompressed(packed));
        EXPECT_EQ(packed[9], 'e');
        auto back = Szdd::Expand(packed, QStringLiteral("x.ex_"));
        ASSERT_TRUE(back.ok()) << back.error().message().toStdString();
        EXPECT_EQ(*back, s.data);
    }
    // Repeats are found: the text shrinks to well under half.
    EXPECT_LT(Szdd::Compress(Text(), 'e').size(), Text().size() / 2);
}

// Debian's msexpand reads what we write, and we read what mscompress writes.
TEST(Szdd, AgreesWithTheSystemTools) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        const QString ours = dir.filePath(QStringLiteral("ours.dat"));
        Write(ours, Szdd::Compress(s.data, 't'));
        const QString expanded = dir.filePath(QStringLiteral("expanded.dat"));
        QFile::remove(expanded);
        ASSERT_EQ(RunTool(QStringLiteral("msexpand"), {}, ours, expanded), 0);
        EXPECT_EQ(Read(expanded), s.data);

        // Debian's mscompress mangles files shorter than its look-ahead.
        if (s.data.size() < 64)
            continue;
        const QString plain = dir.filePath(QStringLiteral("plain.txt"));
        Write(plain, s.data);
        const QString theirs = dir.filePath(QStringLiteral("plain.txt_"));
        // mscompress puts its output beside the input, with an underscore added to the name.
        // Removing the previous sample's file keeps an old result from being read as new.
        QFile::remove(theirs);
        ASSERT_EQ(RunTool(QStringLiteral("mscompress"), {plain}), 0);
        const QByteArray packed = Read(theirs);
        auto back = Szdd::Expand(packed, theirs);
        ASSERT_TRUE(back.ok()) << back.error().message().toStdString();
        EXPECT_EQ(*back, s.data);
    }
}

TEST(Szdd, RefusesDamagedFiles) {
    const QByteArray good = Szdd::Compress(Text(), 'e');
    auto withLength = [&](quint32 length) {
        // The header keeps the length in bytes 10 to 13, lowest byte first: 0x12345 becomes 45 23
        // 01 00.
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[10 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        return b;
    };
    const quint32 length = static_cast<quint32>(Text().size());
    // The length has to match exactly: one more asks for a byte the data does not hold, and one
    // less leaves a byte over.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"header only", good.left(Szdd::kHeaderLength)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"last byte missing", good.left(good.size() - 1)},
        {"shorter than a header", good.left(9)},
        {"signature damaged", QByteArray("SZDX") + good.mid(4)},
        {"unknown method", good.left(8) + 'B' + good.mid(9)},
        {"length one more", withLength(length + 1)},
        {"length one less", withLength(length - 1)},
        {"absurd length", withLength(0xFFFFFFF0U)},
        {"plain file", Text()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Szdd::Expand(c.file, QStringLiteral("quorvant.cf_"));
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().what.contains(QStringLiteral("quorvant.cf_")));
        EXPECT_FALSE(r.error().reason.isEmpty());
    }
}

// An underscore takes the place of the extension's last letter, which travels in the header
// instead. The caller has to hand it back: 'p' turns hl_ into hlp.
TEST(Szdd, Names) {
    EXPECT_EQ(Szdd::CompressedName(QStringLiteral("quorvant.exe")), QStringLiteral("quorvant.ex_"));
    EXPECT_EQ(Szdd::CompressedName(QStringLiteral("README")), QStringLiteral("README._"));
    EXPECT_EQ(Szdd::ExpandedName(QStringLiteral("quorvant.hl_"), 'p'), QStringLiteral("quorvant.hlp"));
}

}  // namespace
}  // namespace qv
