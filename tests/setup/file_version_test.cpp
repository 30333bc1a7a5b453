/*
 * Checks how a version text is found in the bytes of a file and how two such texts are compared.
 * VersionTextOf is tried on stamped bytes, on version resources put together here and, where the
 * build provides them, on resources from a real compiler. The helpers build a resource from the
 * inside out, because the header of each block holds the length of everything within it: Utf16
 * makes the values, Block a node, Strings a table, and Resource the whole tree. VersionOlder is
 * tested on plain strings.
 */
#include "setup/file_version.h"
#include "setup_fakes.h"

#include <gtest/gtest.h>

#include <QFile>

namespace qv::test {
namespace {

// A 32-bit version resource block: length, value length, type, the UTF-16
// key and value, children, each on a 4-byte boundary.
QByteArray Block(const QString& key, const QByteArray& value, bool text, const QByteArray& children = {}) {
    // The six header bytes are reserved now and filled in at the end, once the size is known.
    QByteArray b(6, '\0');
    for (QChar c : key) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    b.append(2, '\0');
    // Padding counts from the start of this block, which is right in the finished resource only if
    // the block itself starts on a 4-byte boundary there. For the key FileVersion it is 6 + 22 + 2
    // = 30 bytes, padded to 32.
    while (b.size() % 4)
        b.append('\0');
    b += value;
    while (b.size() % 4)
        b.append('\0');
    b += children;
    // The length covers padding and children and has to fit in 16 bits.
    const auto length = static_cast<quint16>(b.size());
    // Text is counted in UTF-16 units and binary data in bytes: "3.10" with its closing zero is 10
    // bytes and gives 5, while the translation gives 4.
    const auto valueLength = static_cast<quint16>(text ? value.size() / 2 : value.size());
    b[0] = static_cast<char>(length & 0xFF);
    b[1] = static_cast<char>(length >> 8);
    b[2] = static_cast<char>(valueLength & 0xFF);
    b[3] = static_cast<char>(valueLength >> 8);
    b[4] = text ? '\1' : '\0';
    return b;
}

// Writes the low byte first and adds a closing zero, which thereby counts in the value length.
QByteArray Utf16(const QString& s) {
    QByteArray b;
    for (QChar c : s + QChar(0)) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    return b;
}

QByteArray Strings(const QString& table, std::initializer_list<std::pair<QString, QString>> entries) {
    QByteArray children;
    for (const auto& [k, v] : entries) {
        children += Block(k, Utf16(v), true);
        while (children.size() % 4)
            children.append('\0');
    }
    return Block(table, {}, true, children);
}

// Language and code page are stored as two numbers, low byte first, and together spell the key of
// a table: 0x0407 and 0x04B0 name 040704B0. The 40 filler bytes in front place the resource inside
// a larger file; being a multiple of 4, they keep its alignment.
QByteArray Resource(const QByteArray& tables, quint16 lang, quint16 codepage) {
    QByteArray translation;
    translation.append(static_cast<char>(lang & 0xFF)).append(static_cast<char>(lang >> 8));
    translation.append(static_cast<char>(codepage & 0xFF)).append(static_cast<char>(codepage >> 8));
    const QByteArray var = Block(QStringLiteral("VarFileInfo"), {}, true,
                                 Block(QStringLiteral("Translation"), translation, false));
    const QByteArray info = Block(QStringLiteral("StringFileInfo"), {}, true, tables);
    // A fixed-file-info value of 52 bytes comes first.
    return QByteArray(40, 'M') +
           Block(QStringLiteral("VS_VERSION_INFO"), QByteArray(52, '\0'), false, info + var);
}

TEST(FileVersion, StampOrResource) {
    EXPECT_EQ(VersionTextOf(Stamped("1.2.3")), QStringLiteral("1.2.3"));
    EXPECT_EQ(VersionTextOf(QByteArray("no version here")), QString());
    // A marker without a version after it is no stamp.
    EXPECT_EQ(VersionTextOf(QByteArray("QUORVANT_FILE_VERSION=x") + '\0'), QString());

    // This table carries a CompanyName, which makes it win below even though the translation names
    // the German one.
    const QByteArray us =
        Strings(QStringLiteral("040904E4"), {{QStringLiteral("CompanyName"), QStringLiteral("Peer")},
                                             {QStringLiteral("FileVersion"), QStringLiteral("3.10")}});
    const QByteArray german =
        Strings(QStringLiteral("040704B0"), {{QStringLiteral("FileVersion"), QStringLiteral("2.5")}});
    const QByteArray usWithoutCompany =
        Strings(QStringLiteral("040904E4"), {{QStringLiteral("FileVersion"), QStringLiteral("9.9")}});
    EXPECT_EQ(VersionTextOf(Resource(us + german, 0x0407, 0x04B0)), QStringLiteral("3.10"));
    // Without a CompanyName the table the translation names counts.
    EXPECT_EQ(VersionTextOf(Resource(usWithoutCompany + german, 0x0407, 0x04B0)), QStringLiteral("2.5"));
    // The translation names 040904E4, which is not there; the German table is not taken in its
    // place.
    EXPECT_EQ(VersionTextOf(Resource(german, 0x0409, 0x04E4)), QString());
    // A cut resource reads as none.
    const QByteArray whole = Resource(us, 0x0409, 0x04E4);
    // The last block, Translation, is 36 bytes long, so a cut of 30 falls inside it and leaves the
    // string table with its version whole. The result is still empty: a length that runs past the
    // end spoils the whole resource.
    EXPECT_EQ(VersionTextOf(whole.left(whole.size() - 30)), QString());
}

// Resources as a resource compiler lays them out (the build compiles them for
// the fuzzer): the reader agrees with it on every length and padding.
TEST(FileVersion, ResourcesOfAResourceCompiler) {
#ifndef QV_VERSION_RESOURCES
    GTEST_SKIP() << "built without the fuzz targets, which compile the resources";
#else
    // An empty version stands for a resource in which none is to be found.
    const struct {
        const char* file;
        const char* version;
    } cases[] = {
        {"us_company.res", "3.10"},
        {"translated.res", "2.5.0.1 (Test)"},
        {"many_tables.res", "4.00.950"},
        {"no_strings.res", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(QStringLiteral(QV_VERSION_RESOURCES "/") + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        // Tried twice: the 1028 filler bytes are a multiple of 4 but not of 8, so a reader that
        // relied on a wider alignment would miss the second one.
        EXPECT_EQ(VersionTextOf(bytes), QLatin1String(c.version));
        // The same resource inside a bigger file, at another 4-byte boundary.
        EXPECT_EQ(VersionTextOf(QByteArray(1028, 'M') + bytes), QLatin1String(c.version));
    }
#endif
}

TEST(FileVersion, Older) {
    // The parts compare as numbers, 9 before 10; as text, "1.10.0" would come first.
    EXPECT_TRUE(VersionOlder(QStringLiteral("1.9.0"), QStringLiteral("1.10.0")));
    EXPECT_FALSE(VersionOlder(QStringLiteral("1.10.0"), QStringLiteral("1.9.0")));
    EXPECT_FALSE(VersionOlder(QStringLiteral("1.0"), QStringLiteral("1.0")));
    // With equal numbers the text after them decides.
    EXPECT_TRUE(VersionOlder(QStringLiteral("1.0 beta"), QStringLiteral("1.0 gamma")));
}

}  // namespace
}  // namespace qv::test
