/*
 * Builds a PDF file in memory from drawing calls given in twips. Lines and texts gather as page
 * operators, endPage() turns them into a page object, and finish() adds the fonts, the shared
 * objects, the cross-reference table and the trailer. Each text passes through shape(), which
 * yields runs of glyph codes by font and notes in the faces which glyphs and characters were used;
 * the fonts are written at the end because only then is that record complete. Object numbers come
 * from reserve() ahead of the objects themselves, so a page can refer to resources that are
 * written after it. Once finish() has run, drawing calls do nothing.
 */
#include "reports/PdfTarget.h"

#include "reports/QtPrinter.h"

#include <QDateTime>
#include <QGlyphRun>
#include <QPainterPath>
#include <QTextLayout>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

namespace qv {

namespace {

// 72 points of 20 twips; the factor 0.05 in the matrix of endPage() is the same ratio the other
// way.
constexpr double kTwipsPerInch = 1440;
// The rules: a fine line, about a quarter of a millimetre, as on a printer.
constexpr int kRuleWidth = 14;
// Fast compression gives most of what the best would on these pages at a
// small part of its time.
constexpr int kZlibLevel = 1;

// Rounds up, but forgives an error of calculation: 12.0000000001 gives 12, while 12.1 gives 13.
int Ceil(double v) {
    return static_cast<int>(std::ceil(v - 1e-9));
}

// The page's operators go into standard strings, whose appends of a
// character stay inline.
template <class Bytes>
void Put(Bytes& out, long long v) {
    // The longest value takes 20 characters with its sign, so the conversion can't run out of
    // room. It writes no closing null; the length comes from the end pointer.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// A number to two decimals (or as many as asked), without trailing zeros.
template <class Bytes>
void PutReal(Bytes& out, double v, int decimals = 2) {
    long long unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    // Rounding comes first and the digits are cut from the whole number, so a carry reaches the
    // integer part: 1.999 becomes 200 and is written as 2.
    const long long scaled = std::llround(v * static_cast<double>(unit));
    // The sign is judged after rounding: -0.001 becomes 0 and is written as 0, not as -0.
    if (scaled < 0)
        out.push_back('-');
    const long long a = std::llabs(scaled);
    Put(out, a / unit);
    long long frac = a % unit;
    if (frac == 0)
        return;
    out.push_back('.');
    // Stops once the rest is zero, which drops the trailing zeros but keeps leading ones: 2.05
    // leaves 5, written as 0 and then 5, and 3.5 leaves 50, written as 5 alone.
    for (long long d = unit / 10; d > 0 && frac > 0; d /= 10) {
        out.push_back(static_cast<char>('0' + frac / d));
        frac %= d;
    }
}

// Writes exactly four hexadecimal digits, as 001F for 31; bits above the lowest sixteen are
// dropped.
template <class Bytes>
void PutHex4(Bytes& out, unsigned v) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char d[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
    out.append(d, 4);
}

// A code of a string of glyphs, as a literal string holds it: the bytes
// themselves, but for the three that the string's syntax takes and the
// carriage return, which a reader would take as a line's end.
template <class Bytes>
void PutCodeByte(Bytes& out, unsigned char b) {
    switch (b) {
        case '(':
        case ')':
        case '\\':
            out.push_back('\\');
            out.push_back(static_cast<char>(b));
            break;
        case '\r':
            out.push_back('\\');
            out.push_back('r');
            break;
        default:
            out.push_back(static_cast<char>(b));
    }
}

// A text of the document information as UTF-16 with its byte order mark.
QByteArray PdfString(const QString& text) {
    // The loop goes by UTF-16 units, so a character beyond the basic plane comes out as its two
    // surrogates. "AB" gives <FEFF00410042>.
    QByteArray out("<FEFF");
    for (QChar c : text)
        PutHex4(out, c.unicode());
    out.append('>');
    return out;
}

// Compresses in one go, for the font programs; the pages use Deflater instead. The result is empty
// when zlib fails.
QByteArray Deflate(const QByteArray& in) {
    // Goes into compress2 as the room available, enough for the worst case, and comes back as the
    // length really used, to which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.constData()),
                  static_cast<uLong>(in.size()), kZlibLevel) != Z_OK)
        return {};
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// Font tables store numbers with the high byte first: 01 02 is 258. A read outside the table gives
// 0, so a table the face lacks reads as zeros and callers need no check of their own.
quint16 U16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size())
        return 0;
    return static_cast<quint16>((static_cast<uchar>(b[at]) << 8) | static_cast<uchar>(b[at + 1]));
}

// The same two bytes as a signed number: FFFF is -1.
qint16 S16(const QByteArray& b, qsizetype at) {
    return static_cast<qint16>(U16(b, at));
}

// The halves are checked separately, so at the very end of a table the high half may be read and
// the low half count as 0.
quint32 U32(const QByteArray& b, qsizetype at) {
    return (static_cast<quint32>(U16(b, at)) << 16) | U16(b, at + 2);
}

// Shifts rather than copies memory, so the high byte comes first whatever the machine's own order.
void Put16(QByteArray& b, quint16 v) {
    b.append(static_cast<char>(v >> 8));
    b.append(static_cast<char>(v & 0xff));
}

void Put32(QByteArray& b, quint32 v) {
    Put16(b, static_cast<quint16>(v >> 16));
    Put16(b, static_cast<quint16>(v & 0xffff));
}

// The checksum a TrueType file uses: the table's 32-bit words added up, with overflow wrapping
// round. A copy is padded with zeros to whole words, so five bytes count as two words.
quint32 TableSum(const QByteArray& t) {
    quint32 sum = 0;
    QByteArray padded = t;
    while (padded.size() % 4)
        padded.append('\0');
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += U32(padded, i);
    return sum;
}

// The glyphs of a TrueType face that used needs, with the parts of its
// composite glyphs; the others keep their numbers but no outline, so that
// the page's glyph ids stay those of the whole face. A face whose licence
// allows no subsetting keeps every glyph. Empty when the face has no
// TrueType outlines.
QByteArray SubsetTrueType(const QRawFont& raw, std::set<quint32> used) {
    QByteArray head = raw.fontTable("head");
    const QByteArray maxp = raw.fontTable("maxp");
    const QByteArray loca = raw.fontTable("loca");
    const QByteArray glyf = raw.fontTable("glyf");
    // A head table has 54 bytes, and the code below reads and writes inside it without further
    // checks; maxp needs six to hold the glyph count.
    if (head.size() < 54 || maxp.size() < 6 || glyf.isEmpty() || loca.isEmpty())
        return {};
    const int glyphs = U16(maxp, 4);
    const bool longOffsets = S16(head, 50) == 1;
    // Short entries hold half the byte offset: a stored 150 means byte 300.
    auto offset = [&](int g) -> quint32 { return longOffsets ? U32(loca, g * 4) : 2u * U16(loca, g * 2); };
    // The table has one entry more than there are glyphs, since glyph g reaches from offset(g) to
    // offset(g + 1).
    if (loca.size() < (glyphs + 1) * (longOffsets ? 4 : 2))
        return {};
    // Bit 8 of the embedding permissions in OS/2 forbids subsetting. A face without that table
    // reads as 0 and is subset.
    if (U16(raw.fontTable("OS/2"), 8) & 0x100)
        for (int g = 0; g < glyphs; ++g)
            used.insert(static_cast<quint32>(g));
    // Glyph 0 is the one shown for a missing character, and a TrueType font has to have it.
    used.insert(0);
    // Composite glyphs name their parts; a part may itself be composite.
    std::vector<quint32> todo(used.begin(), used.end());
    // A glyph joins the list only when it is new to used, so parts shared by many glyphs are
    // followed once and a face whose glyphs name each other can't keep the loop going.
    while (!todo.empty()) {
        const quint32 g = todo.back();
        todo.pop_back();
        if (g >= static_cast<quint32>(glyphs))
            continue;
        const qsizetype from = offset(static_cast<int>(g));
        const qsizetype to = offset(static_cast<int>(g) + 1);
        // The first ten bytes are the contour count and the bounding box, and a negative count
        // marks a composite. Simple glyphs, empty ones such as the blank, and ranges outside the
        // table have no parts to follow.
        if (to - from < 10 || to > glyf.size() || S16(glyf, from) >= 0)
            continue;
        qsizetype at = from + 10;
        for (;;) {
            if (at + 4 > to)
                break;
            const quint16 flags = U16(glyf, at);
            const quint16 part = U16(glyf, at + 2);
            if (used.insert(part).second)
                todo.push_back(part);
            // Steps over one part's record, whose length depends on its flags: the flags and glyph
            // number, the two arguments as words or bytes, then one scale, two scales or a full
            // matrix. With flags 0x0029 that is 4 + 4 + 2 = 10 bytes, and bit 0x0020 says that
            // another part follows.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020))
                break;
        }
    }
    QByteArray newGlyf;
    QByteArray newLoca;
    for (int g = 0; g < glyphs; ++g) {
        // The offset is noted before the glyph's data is added. An unused glyph adds nothing, so
        // its entry equals the next one, which is how the format says that a glyph has no outline.
        Put32(newLoca, static_cast<quint32>(newGlyf.size()));
        if (!used.count(static_cast<quint32>(g)))
            continue;
        const qsizetype from = offset(g);
        const qsizetype to = std::min<qsizetype>(offset(g + 1), glyf.size());
        if (to > from)
            newGlyf.append(glyf.constData() + from, to - from);
        // Keeps each outline starting on a multiple of four bytes.
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    // The closing entry, which gives the last glyph its end.
    Put32(newLoca, static_cast<quint32>(newGlyf.size()));
    // Long offsets, and the whole file's check value worked out below.
    head[50] = 0;
    head[51] = 1;
    // The check value has to count as zero while the checksums are taken, both that of this table
    // and that of the whole file.
    for (int i = 8; i < 12; ++i)
        head[i] = 0;

    // The map keeps the tags in ascending order, as the table directory must list them, and the
    // loop below lays out directory and data in that same order.
    std::map<QByteArray, QByteArray> tables;
    tables["head"] = head;
    tables["maxp"] = maxp;
    tables["loca"] = newLoca;
    tables["glyf"] = newGlyf;
    // What a renderer needs besides the outlines: metrics and the hinting
    // programs that the outlines' instructions call.
    for (const char* tag : {"hhea", "hmtx", "cvt ", "fpgm", "prep"}) {
        const QByteArray t = raw.fontTable(tag);
        if (!t.isEmpty())
            tables[QByteArray(tag)] = t;
    }
    const auto count = static_cast<quint16>(tables.size());
    quint16 range = 1;
    quint16 selector = 0;
    // Finds the largest power of two not above the table count, for the directory's binary search
    // fields. Nine tables give range 8 and selector 3, so the fields are 128, 3 and 9 * 16 - 128 =
    // 16.
    while (range * 2 <= count) {
        range *= 2;
        ++selector;
    }
    QByteArray file;
    Put32(file, 0x00010000);
    Put16(file, count);
    Put16(file, static_cast<quint16>(range * 16));
    Put16(file, selector);
    Put16(file, static_cast<quint16>(count * 16 - range * 16));
    // Table data begins behind the 12-byte header and 16 bytes of directory for each table: at
    // byte 156 with nine tables.
    quint32 at = 12 + 16u * count;
    QByteArray body;
    qsizetype headAt = 0;
    for (const auto& [tag, t] : tables) {
        file.append(tag);
        Put32(file, TableSum(t));
        Put32(file, at + static_cast<quint32>(body.size()));
        // The true length; the padding added to the data below isn't counted, though the next
        // table's offset includes it.
        Put32(file, static_cast<quint32>(t.size()));
        if (tag == "head")
            headAt = at + body.size();
        body.append(t);
        while (body.size() % 4)
            body.append('\0');
    }
    file.append(body);
    // The format wants the finished file to sum to 0xB1B0AFBA. With the field still zero, the
    // difference is what has to go into it, and unsigned subtraction wraps as the sum does. It
    // must come after everything else is in place, since a later change to the file would upset
    // it.
    const quint32 adjust = 0xB1B0AFBA - TableSum(file);
    for (int i = 0; i < 4; ++i)
        file[headAt + 8 + i] = static_cast<char>((adjust >> (24 - 8 * i)) & 0xff);
    return file;
}

// The PostScript name of the face from its name table, else its family's
// name without blanks; only the characters a PDF name takes as they are.
QByteArray PostScriptName(const QRawFont& raw) {
    // The table starts with a record count at byte 2 and the start of its strings at byte 4; the
    // 12-byte records follow from byte 6. Without a name table both read as 0 and the loop finds
    // nothing.
    const QByteArray name = raw.fontTable("name");
    QString found;
    const int count = U16(name, 2);
    const int strings = U16(name, 4);
    for (int i = 0; i < count && found.isEmpty(); ++i) {
        const qsizetype r = 6 + 12 * i;
        const int platform = U16(name, r);
        const int id = U16(name, r + 6);
        const int length = U16(name, r + 8);
        const qsizetype at = strings + U16(name, r + 10);
        // Id 6 is the PostScript name. A record whose string would run beyond the table is passed
        // over.
        if (id != 6 || at + length > name.size())
            continue;
        // The Unicode and Windows platforms store UTF-16 with the high byte first, the Macintosh
        // platform single bytes.
        if (platform == 3 || platform == 0) {
            for (int k = 0; k + 1 < length; k += 2)
                found.append(QChar(U16(name, at + k)));
        } else if (platform == 1) {
            found = QString::fromLatin1(name.constData() + at, length);
        }
    }
    if (found.isEmpty())
        found = raw.familyName() + (raw.weight() >= QFont::Bold ? QStringLiteral("-Bold") : QString());
    QByteArray out;
    for (QChar c : found) {
        const char16_t u = c.unicode();
        // Blanks, control and non-ASCII characters and the delimiters of PDF syntax fall out:
        // "Arial Narrow" becomes ArialNarrow. A name of which nothing is left becomes Font, since
        // an empty one would leave the font without a name.
        if (u > 32 && u < 127 && !QByteArrayView("()<>[]{}/%#").contains(static_cast<char>(u)))
            out.append(static_cast<char>(u));
    }
    return out.isEmpty() ? QByteArray("Font") : out;
}

}  // namespace

// One compressor for the whole document: setting one up for every page
// costs more than compressing a short page.
struct PdfTarget::Deflater {
    z_stream z{};
    // Set when the stream was set up; without it pack() fails and the destructor has nothing to
    // release.
    bool ok = false;
    std::string out;

    Deflater() { ok = deflateInit(&z, kZlibLevel) == Z_OK; }
    ~Deflater() {
        if (ok)
            deflateEnd(&z);
    }
    // A copy would share zlib's inner state with the first object, and both would release it.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The bytes compressed, until the next call; false when zlib failed.
    bool pack(const std::string& in) {
        // A reset keeps the memory but starts a new stream, so each page can be unpacked without
        // the pages before it.
        if (!ok || deflateReset(&z) != Z_OK)
            return false;
        // Room for the worst case, so that a single call with Z_FINISH can complete; anything but
        // Z_STREAM_END counts as failure.
        out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
        // zlib's input pointer isn't const by default, though deflate only reads from it.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END)
            return false;
        out.resize(z.total_out);
        return true;
    }
};

// One typeface apart from size, with the record of what the document used of it. Shaping fills the
// record, and finish() writes the face's fonts from it.
struct PdfTarget::Face {
    QRawFont raw;
    QRawFont design;  // at its units per em: advances in font units
    int units = 1000;
    // Embedded as a TrueType subset; a face without TrueType outlines, or
    // whose licence allows no embedding, goes into Type 3 fonts made of its
    // glyphs' outlines instead.
    bool embedded = false;
    // An index into resources_, which is also the number after /F in the page's text; it stays -1
    // for a face drawn from outlines.
    int resource = -1;  // embedded: its font in the document
    // In order: the composite font, its descendant, the descriptor, the font program and the map
    // to Unicode.
    int firstId = 0;    // embedded: the font's five objects follow from here
    // Not embedded: the glyphs of each Type 3 slice, each glyph's slice and
    // code, and each slice's font in the document.
    std::vector<std::vector<quint32>> slices;
    std::vector<int> sliceFonts;
    // The first number is the slice's index in resources_, as outlineCode() stores it, and the
    // second the code from 0 to 255.
    QHash<quint32, std::pair<int, int>> codes;
    QHash<quint32, int> widths;       // in font units, by glyph
    // The keys double as the list of glyphs to embed, so a glyph with no known character is kept
    // with an empty text. Their ascending order carries over to the tables written from them.
    std::map<quint32, QString> text;  // the characters of each glyph used
    // Holds 0 as well, for a character that has no single glyph, so that the face isn't asked
    // again.
    QHash<char32_t, quint32> cmap;

    // At a pixel size equal to the units per em, the advance is directly in font units. It is
    // kept, since each glyph of each laid-out text asks for it.
    int width(quint32 glyph) {
        auto it = widths.constFind(glyph);
        if (it != widths.constEnd())
            return *it;
        const QList<QPointF> a =
            design.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
        const int w = a.isEmpty() ? 0 : static_cast<int>(std::lround(a.first().x()));
        widths.insert(glyph, w);
        return w;
    }
    // Gives 0 when the face yields no glyph or several for the character; shapeWithLayout() takes
    // that as no mapping.
    quint32 glyphOf(char32_t c) {
        auto it = cmap.constFind(c);
        if (it != cmap.constEnd())
            return *it;
        const QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        const quint32 id = g.size() == 1 ? g.first() : 0;
        cmap.insert(c, id);
        return id;
    }
};

// A resolution below 1 is raised to 1, as the page measures divide by it. The index in offsets_ is
// the object number, so five entries cover the unused number 0 and the four fixed objects.
PdfTarget::PdfTarget(const QPageLayout& layout, int resolution, const QString& title)
    : layout_(layout), resolution_(std::max(1, resolution)), title_(title) {
    // 1 the catalog, 2 the page tree, 3 the resources every page shares,
    // 4 the document information.
    offsets_.assign(5, 0);
    out_.reserve(1 << 20);
    // The comment line of bytes above 127 tells programs that handle the file that it is binary.
    out_.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // Measuring and drawing use font_ without a check, so one has to be set from the start.
    setFont(QStringLiteral("Arial"), 10, false);
}

// Defined here because Face and Deflater are complete types only in this file, which their owning
// pointers need for deletion.
PdfTarget::~PdfTarget() = default;

// Hands out consecutive object numbers and returns the first: with five entries, reserve(2) gives
// 5 and 6 and the next call starts at 7. Each number must later go through beginObject(), or its
// cross-reference entry stays at 0.
int PdfTarget::reserve(int count) {
    const int first = static_cast<int>(offsets_.size());
    offsets_.resize(offsets_.size() + static_cast<size_t>(count), 0);
    return first;
}

// Notes the byte at which the object starts, for the cross-reference table. It must be called
// right before the object's own bytes, with no other object still open.
void PdfTarget::beginObject(int id) {
    offsets_[static_cast<size_t>(id)] = out_.size();
    Put(out_, id);
    out_.append(" 0 obj\n");
}

void PdfTarget::setFont(const QString& face, double points, bool bold) {
    // The size in twips, at least 1: 10 points give 200. Sizes that round to the same twip share
    // one font.
    const int size = std::max(1, static_cast<int>(std::lround(points * 20)));
    const QString key = face + QLatin1Char('/') + QString::number(size) + (bold ? u'b' : u'r');
    auto it = fontIndex_.constFind(key);
    if (it != fontIndex_.constEnd()) {
        font_ = fonts_[static_cast<size_t>(*it)].get();
        return;
    }
    // The same font as PainterTarget sets, for the same measures.
    QFont f(PainterTarget::PrintFamily(face));
    // A pixel size equal to the size in twips makes each measure of this font come out in twips,
    // with no conversion.
    f.setPixelSize(size);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    auto font = std::make_unique<Font>();
    font->font = f;
    font->metrics = QFontMetricsF(f);
    font->size = size;
    font->ascent = font->metrics.ascent();
    // The index is taken before the font is added, when the count is still the position it will
    // have.
    fontIndex_.insert(key, static_cast<int>(fonts_.size()));
    fonts_.push_back(std::move(font));
    // The fonts are allocated one by one, so this pointer stays good when the list grows.
    font_ = fonts_.back().get();
}

// Pixels of the printable area to twips, with any fraction cut off: 4800 pixels at 600 to the inch
// are 11520.
int PdfTarget::pageWidth() const {
    return static_cast<int>(layout_.paintRectPixels(resolution_).width() * kTwipsPerInch / resolution_);
}

int PdfTarget::pageHeight() const {
    return static_cast<int>(layout_.paintRectPixels(resolution_).height() * kTwipsPerInch / resolution_);
}

// Rounded up, so that a space of this width holds the whole text.
int PdfTarget::textWidth(const QString& text) const {
    return Ceil(font_->metrics.horizontalAdvance(text));
}

// The height of one line of the current font; the text has no influence.
int PdfTarget::textHeight(const QString&) const {
    return Ceil(font_->metrics.height());
}

// At least 1, so that dividing by it is possible even with a tiny font.
int PdfTarget::columnWidth() const {
    return std::max(1, Ceil(font_->metrics.averageCharWidth()));
}

int PdfTarget::faceFor(const QRawFont& raw) {
    // One face whatever the size it is drawn at.
    const QString key = raw.familyName() + QLatin1Char('/') + raw.styleName() + QLatin1Char('/') +
                        QString::number(raw.weight()) + QLatin1Char('/') + QString::number(raw.style());
    auto it = faceIndex_.constFind(key);
    if (it != faceIndex_.constEnd())
        return *it;
    // Like the index entry for a font, this relies on the face being added at the end of the list;
    // nothing in between may add another.
    faceIndex_.insert(key, static_cast<int>(faces_.size()));
    auto face = std::make_unique<Face>();
    face->raw = raw;
    face->design = raw;
    face->units = std::max(1, static_cast<int>(std::lround(raw.unitsPerEm())));
    // Makes the advances and outlines of this copy come out in font units.
    face->design.setPixelSize(face->units);
    const quint16 licence = U16(raw.fontTable("OS/2"), 8);
    // Needs outlines in TrueType form and permission to embed them: bit 0x200 allows bitmaps only,
    // and the value 2 by itself forbids embedding.
    face->embedded = !raw.fontTable("glyf").isEmpty() && !raw.fontTable("loca").isEmpty() &&
                     !(licence & 0x200) && licence != 2;
    if (face->embedded) {
        face->firstId = reserve(5);
        face->resource = static_cast<int>(resources_.size());
        // The slice -1 marks an embedded face, by which finish() tells the two kinds of font
        // apart.
        resources_.push_back({static_cast<int>(faces_.size()), -1});
    }
    faces_.push_back(std::move(face));
    return static_cast<int>(faces_.size() - 1);
}

namespace {

// Lays the text out on a single line and returns its glyphs, one run or more, as parts of the text
// may fall to a substitute font. The line has to be made between beginLayout() and endLayout().
QList<QGlyphRun> ShapedRuns(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.glyphRuns() : QList<QGlyphRun>{};
}

// The letters shaped one by one and in pairs: Latin without the controls,
// the soft hyphen (which shaping hides) and the combining marks.
bool IsLetter(char16_t c) {
    // Digits, signs and the blank pass too. The upper bound lies below the combining marks, which
    // begin at 0x300.
    return c >= 0x20 && c < 0x250 && (c < 0x7f || c > 0x9f) && c != 0xad;
}

}  // namespace

// Shapes a character once per font and keeps its glyph and its ready code.
const PdfTarget::Font::Letter& PdfTarget::letter(Font& font, char16_t c) {
    Font::Letter& l = font.letters[c];
    if (l.known)
        return l;
    // Set before the outcome is known, so that a character which doesn't give exactly one glyph
    // isn't shaped again. Such a character isn't marked plain, and that sends its texts to
    // shapeWithLayout().
    l.known = true;
    const QList<QGlyphRun> runs = ShapedRuns(font.font, QString(QChar(c)));
    if (runs.size() == 1 && runs.first().glyphIndexes().size() == 1) {
        l.face = faceFor(runs.first().rawFont());
        l.glyph = runs.first().glyphIndexes().first();
        // The ready code has two bytes, which suits embedded fonts only; Type 3 fonts take one.
        l.plain = faces_[static_cast<size_t>(l.face)]->embedded;
        std::string code;
        PutCodeByte(code, static_cast<unsigned char>(l.glyph >> 8));
        PutCodeByte(code, static_cast<unsigned char>(l.glyph & 0xff));
        // Between two and four characters, since either byte may need a backslash: glyph 40 is a
        // zero byte, a backslash and an opening parenthesis, so 3.
        l.codeLength = static_cast<int>(code.size());
        std::copy(code.begin(), code.end(), l.code);
        // shapeLetters() records no glyphs itself, so without this the glyph would be missing from
        // the embedded subset.
        mapGlyph(l.face, l.glyph, QString(QChar(c)));
    }
    return l;
}

// Marks the glyph as used, even when the text is empty. The first text that isn't empty stays;
// later ones don't replace it.
void PdfTarget::mapGlyph(int face, quint32 glyph, const QString& text) {
    auto& map = faces_[static_cast<size_t>(face)]->text;
    auto it = map.find(glyph);
    if (it == map.end())
        map.emplace(glyph, text);
    else if (it->second.isEmpty())
        it->second = text;
}

// The adjustment between two letters, worked out once per font. Infinity in the ASCII table means
// not yet worked out; NaN means that the pair can't be set letter by letter. Both letters must
// have gone through letter() before, as shapeLetters() sees to.
double PdfTarget::kerning(Font& font, char16_t b, char16_t c) {
    float* known = nullptr;
    if (b < 0x80 && c < 0x80) {
        if (font.asciiKerning.empty())
            font.asciiKerning.assign(0x80 * 0x80, std::numeric_limits<float>::infinity());
        // One row of 128 for each first letter: A and V are at 65 * 128 + 86 = 8406.
        known = &font.asciiKerning[static_cast<size_t>(b) * 0x80 + c];
        if (!std::isinf(*known))
            return *known;
    } else if (auto it = font.kerning.constFind((static_cast<quint32>(b) << 16) | c);
               it != font.kerning.constEnd()) {
        return *it;
    }
    // Where shaping puts the second letter against where the first one's
    // own advance would, in thousandths of the size as TJ takes it.
    const Font::Letter& first = font.letters[b];
    // faceFor() below may add to faces_; the reference survives that because each face has its own
    // allocation.
    Face& face = *faces_[static_cast<size_t>(first.face)];
    float adjust = std::numeric_limits<float>::quiet_NaN();
    const QList<QGlyphRun> pairRuns = ShapedRuns(font.font, QString(QChar(b)) + QChar(c));
    if (pairRuns.size() == 1 && faceFor(pairRuns.first().rawFont()) == first.face) {
        const QList<quint32> ids = pairRuns.first().glyphIndexes();
        const QList<QPointF> at = pairRuns.first().positions();
        // A pair that shapes into one joined glyph, or into other glyphs than the single letters
        // give, keeps the NaN.
        if (ids.size() == 2 && ids[0] == first.glyph && ids[1] == font.letters[c].glyph) {
            const double kern =
                at[1].x() - at[0].x() - face.width(ids[0]) * static_cast<double>(font.size) / face.units;
            // TJ subtracts its numbers, hence the sign: at size 200, a second letter 14 twips
            // nearer than the first one's advance gives 14 * 1000 / 200 = 70.
            adjust = static_cast<float>(-kern * 1000.0 / font.size);
        }
    }
    if (known)
        *known = adjust;
    else
        font.kerning.insert((static_cast<quint32>(b) << 16) | c, adjust);
    return adjust;
}

// The quick way for texts whose characters are all plain letters of one embedded face. False means
// that the text needs a real layout, and run may then be half filled. The text must not be empty,
// or no face would be chosen; drawText() returns before that.
bool PdfTarget::shapeLetters(Font& font, const QString& text, Run& run) {
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    int faceIndex = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (!IsLetter(c))
            return false;
        const Font::Letter& l = font.letters[c].known ? font.letters[c] : letter(font, c);
        if (!l.plain || (faceIndex >= 0 && l.face != faceIndex))
            return false;
        faceIndex = l.face;
    }
    const Face& face = *faces_[static_cast<size_t>(faceIndex)];
    run.font = face.resource;
    run.x = 0;
    std::string& tj = run.glyphs;
    tj.clear();
    tj.append("[(");
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (i > 0) {
            const char16_t b = chars[i - 1];
            // Gets its value inside the condition below, which reads the table directly for ASCII
            // pairs already worked out and calls kerning() for the others.
            float adjust;
            if (b >= 0x80 || c >= 0x80 || font.asciiKerning.empty() ||
                std::isinf(adjust = font.asciiKerning[static_cast<size_t>(b) * 0x80 + c]))
                adjust = static_cast<float>(kerning(font, b, c));
            // Such a pair has to be shaped in its context, so the whole text goes the other way.
            if (std::isnan(adjust))
                return false;
            // Smaller shifts are left out to keep the file short; at size 200 half a thousandth is
            // a tenth of a twip. A larger one closes the string, as in [(..)70(..)]TJ.
            if (std::abs(adjust) >= 0.5f) {
                tj.push_back(')');
                PutReal(tj, adjust);
                tj.push_back('(');
            }
        }
        tj.append(font.letters[c].code, static_cast<size_t>(font.letters[c].codeLength));
    }
    tj.append(")]TJ\n");
    return true;
}

// The result is good only until the next call, which may reuse letterRuns_ or add to the font's
// store.
const std::vector<PdfTarget::Run>& PdfTarget::shape(Font& font, const QString& text) {
    // Texts of letters alone cost less to draw again than to look up.
    letterRuns_.resize(1);
    if (shapeLetters(font, text, letterRuns_.front()))
        return letterRuns_;
    // Reached by texts the quick way refused; each is laid out once per font.
    auto it = font.shaped.constFind(text);
    if (it != font.shaped.constEnd())
        return *it;
    std::vector<Run> runs;
    shapeWithLayout(font, text, runs);
    return *font.shaped.insert(text, std::move(runs));
}

// Turns a full layout into runs, one for each font resource a stretch of glyphs needs, and records
// the glyphs and characters in their faces.
void PdfTarget::shapeWithLayout(Font& font, const QString& text, std::vector<Run>& runs) {
    // Whole code points, so that a surrogate pair counts as one character when compared with the
    // number of glyphs.
    const QList<uint> chars = text.toUcs4();
    for (const QGlyphRun& g : ShapedRuns(font.font, text)) {
        const QList<quint32> ids = g.glyphIndexes();
        const QList<QPointF> at = g.positions();
        if (ids.isEmpty())
            continue;
        const int faceIndex = faceFor(g.rawFont());
        Face& face = *faces_[static_cast<size_t>(faceIndex)];
        // Where the face's own advances would put each glyph, against where
        // the shaping put it (kerning): the difference goes between them in
        // thousandths of the size. A face drawn from its outlines changes
        // font every 256 glyphs.
        Run run;
        // No resource has this number, so the first glyph opens a run.
        run.font = -1;
        double pen = 0;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            int fontIndex = face.resource;
            int code = static_cast<int>(ids[i]);
            if (!face.embedded)
                std::tie(fontIndex, code) = outlineCode(faceIndex, ids[i]);
            if (fontIndex != run.font) {
                if (run.font >= 0) {
                    run.glyphs.append(")]TJ\n");
                    runs.push_back(std::move(run));
                    run = Run{};
                }
                run.font = fontIndex;
                // A run starts on a whole twip, and the pen starts from that rounded place, so the
                // first adjustment makes up the difference: at 100.4 with size 200 the run starts
                // at 100 and opens with -2, which moves 0.4 to the right.
                run.x = static_cast<int>(std::lround(at[i].x()));
                pen = run.x;
                run.glyphs.append("[(");
            }
            const double adjust = (pen - at[i].x()) * 1000.0 / font.size;
            if (std::abs(adjust) >= 0.5) {
                run.glyphs.push_back(')');
                PutReal(run.glyphs, adjust);
                run.glyphs.push_back('(');
            }
            // Embedded fonts read two bytes per code, Type 3 fonts one. Leaving out the high byte
            // there would shift each code after it.
            if (face.embedded)
                PutCodeByte(run.glyphs, static_cast<unsigned char>(code >> 8));
            PutCodeByte(run.glyphs, static_cast<unsigned char>(code & 0xff));
            // Where the glyph after this one would stand without kerning, measured from the place
            // the layout gave this one.
            pen = at[i].x() + static_cast<double>(face.width(ids[i])) * font.size / face.units;
        }
        run.glyphs.append(")]TJ\n");
        runs.push_back(std::move(run));
        // The characters each glyph stands for: those the face maps to it,
        // else, one for one, the text's own.
        std::set<quint32> inRun(ids.begin(), ids.end());
        // Goes through the characters of the whole text, as a run doesn't tell which are its own;
        // those whose glyph isn't in the run are passed over.
        for (uint c : chars) {
            const quint32 id = face.glyphOf(c);
            if (id && inRun.count(id))
                mapGlyph(faceIndex, id, QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        }
        // Also marks the glyphs the loop above didn't reach. With as many glyphs as characters
        // they are paired by position; otherwise the text stays empty, which still gets the glyph
        // embedded. Texts found above are kept, since mapGlyph() doesn't replace them.
        for (qsizetype i = 0; i < ids.size(); ++i)
            mapGlyph(faceIndex, ids[i],
                     ids.size() == chars.size()
                         ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1)
                         : QString());
    }
}

// Gives a glyph of a face that isn't embedded its font resource and one-byte code, the same at
// each later use.
std::pair<int, int> PdfTarget::outlineCode(int faceIndex, quint32 glyph) {
    Face& face = *faces_[static_cast<size_t>(faceIndex)];
    auto it = face.codes.constFind(glyph);
    if (it != face.codes.constEnd())
        return *it;
    // One byte can tell 256 glyphs apart, so the 257th opens a new slice with its own resource and
    // gets code 0.
    if (face.slices.empty() || face.slices.back().size() == 256) {
        face.slices.emplace_back();
        face.sliceFonts.push_back(static_cast<int>(resources_.size()));
        resources_.push_back({faceIndex, static_cast<int>(face.slices.size() - 1)});
    }
    face.slices.back().push_back(glyph);
    const std::pair<int, int> code{face.sliceFonts.back(), static_cast<int>(face.slices.back().size() - 1)};
    face.codes.insert(glyph, code);
    return code;
}

// Returns the font's dictionary for the caller to write, but writes the glyph procedures and the
// Unicode map at once as objects of their own. It must therefore run before the caller begins the
// font's object.
QByteArray PdfTarget::type3Font(int faceIndex, int slice) {
    Face& face = *faces_[static_cast<size_t>(faceIndex)];
    const std::vector<quint32>& glyphs = face.slices[static_cast<size_t>(slice)];
    // Consecutive numbers, so glyph i is object procs + i here and in CharProcs below.
    const int procs = reserve(static_cast<int>(glyphs.size()));
    const int unicode = reserve(1);
    // The glyphs' own outlines, in font units, upright.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const QPainterPath path = face.design.pathForGlyph(glyphs[i]);
        const QRectF box = path.boundingRect();
        QByteArray body;
        // The width, the bounding box and d1 have to come before any drawing in a Type 3 glyph.
        Put(body, face.width(glyphs[i]));
        body.append(" 0 ");
        if (path.isEmpty()) {
            body.append("0 0 0 0 d1\n");
        } else {
            PutReal(body, std::floor(box.left()));
            body.append(' ');
            // Outlines here have y growing down and PDF has it growing up, so the signs change and
            // bottom and top trade places as lower and upper edge. Rounding outwards keeps the
            // whole outline inside the box.
            PutReal(body, std::floor(-box.bottom()));
            body.append(' ');
            PutReal(body, std::ceil(box.right()));
            body.append(' ');
            PutReal(body, std::ceil(-box.top()));
            body.append(" d1\n");
        }
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element el = path.elementAt(e);
            // Qt stores a curve as three elements, two control points and the end, of which only
            // the first is marked as a curve. All three go into one operator, and the index skips
            // the other two.
            if (el.isCurveTo() && e + 2 < path.elementCount()) {
                for (int k = 0; k < 3; ++k) {
                    const QPainterPath::Element p = path.elementAt(e + k);
                    PutReal(body, p.x);
                    body.append(' ');
                    PutReal(body, -p.y);
                    body.append(' ');
                }
                body.append("c\n");
                e += 2;
                continue;
            }
            PutReal(body, el.x);
            body.append(' ');
            PutReal(body, -el.y);
            body.append(el.isMoveTo() ? " m\n" : " l\n");
        }
        if (!path.isEmpty())
            body.append("f\n");
        beginObject(procs + static_cast<int>(i));
        out_.append("<</Length ");
        Put(out_, body.size());
        out_.append(">>\nstream\n");
        out_.append(body);
        out_.append("\nendstream\nendobj\n");
    }
    QByteArray cmap(
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<00><FF>\nendcodespacerange\n");
    QByteArray chars;
    int mapped = 0;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        auto it = face.text.find(glyphs[i]);
        // A glyph without a known character gets no entry.
        if (it == face.text.end() || it->second.isEmpty())
            continue;
        chars.append('<');
        chars.append(kHex[(i >> 4) & 15]);
        chars.append(kHex[i & 15]);
        chars.append("><");
        for (QChar c : it->second)
            PutHex4(chars, c.unicode());
        chars.append(">\n");
        ++mapped;
    }
    if (mapped) {
        Put(cmap, mapped);
        cmap.append(" beginbfchar\n");
        cmap.append(chars);
        cmap.append("endbfchar\n");
    }
    cmap.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
    beginObject(unicode);
    out_.append("<</Length ");
    Put(out_, cmap.size());
    out_.append(">>\nstream\n");
    out_.append(cmap);
    out_.append("\nendstream\nendobj\n");

    QByteArray font("<</Type/Font/Subtype/Type3/FontBBox[0 0 0 0]/FontMatrix[");
    // Nine decimals, because the scale is tiny: 1 / 2048 is written as 0.000488281, and with the
    // usual two it would be 0.
    PutReal(font, 1.0 / face.units, 9);
    font.append(" 0 0 ");
    PutReal(font, 1.0 / face.units, 9);
    font.append(" 0 0]/CharProcs<<");
    for (size_t i = 0; i < glyphs.size(); ++i) {
        font.append("/g");
        Put(font, static_cast<long long>(i));
        font.append(' ');
        Put(font, procs + static_cast<int>(i));
        font.append(" 0 R");
    }
    // Names the glyphs from code 0 upwards, so code i finds procedure /gi.
    font.append(">>/Encoding<</Type/Encoding/Differences[0");
    for (size_t i = 0; i < glyphs.size(); ++i) {
        font.append("/g");
        Put(font, static_cast<long long>(i));
    }
    font.append("]>>/FirstChar 0/LastChar ");
    Put(font, static_cast<long long>(glyphs.size()) - 1);
    font.append("/Widths[");
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (i)
            font.append(' ');
        Put(font, face.width(glyphs[i]));
    }
    font.append("]/Resources<<>>/ToUnicode ");
    Put(font, unicode);
    font.append(" 0 R>>");
    return font;
}

// Sees to it that a page is open to draw on. A page that endDoc() marked as done is written out
// here, when the next drawing shows that another page is needed.
void PdfTarget::ready() {
    if (pageOpen_ && !pendingPage_)
        return;
    if (pageOpen_)
        endPage();
    pendingPage_ = false;
    pageOpen_ = true;
    rules_.clear();
    texts_.clear();
    // Each page's content starts without a font and with the text position at the origin, so what
    // the last page left set mustn't be relied on.
    pageFont_ = -1;
    pageSize_ = 0;
    lineX_ = 0;
    lineY_ = 0;
}

void PdfTarget::drawText(int x, int y, const QString& text) {
    if (finished_)
        return;
    // Comes before the test for an empty text, so even an empty text opens a page.
    ready();
    if (text.isEmpty())
        return;
    Font& font = *font_;
    // y is the top of the text, while PDF places glyphs by their baseline, one ascent lower.
    const int baseline = static_cast<int>(std::lround(y + font.ascent));
    for (const Run& run : shape(font, text)) {
        if (run.font != pageFont_ || font.size != pageSize_) {
            texts_.append("/F");
            Put(texts_, run.font);
            texts_.push_back(' ');
            Put(texts_, font.size);
            texts_.append(" Tf\n");
            pageFont_ = run.font;
            pageSize_ = font.size;
        }
        // The page is drawn upside down (twips down from the top), the text
        // matrix turns the glyphs back upright: a move down is negative.
        const int tx = x + run.x;
        // Td moves from the start of the previous piece, not from its end, hence the differences.
        // From a baseline at 500 to one at 740 the second number is -240.
        Put(texts_, tx - lineX_);
        texts_.push_back(' ');
        Put(texts_, lineY_ - baseline);
        texts_.append(" Td");
        texts_.append(run.glyphs);
        lineX_ = tx;
        lineY_ = baseline;
    }
}

// Adds to one path for the whole page, which endPage() strokes in one go beneath the texts.
void PdfTarget::drawLine(int x1, int y1, int x2, int y2) {
    if (finished_)
        return;
    ready();
    Put(rules_, x1);
    rules_.push_back(' ');
    Put(rules_, y1);
    rules_.append(" m ");
    Put(rules_, x2);
    rules_.push_back(' ');
    Put(rules_, y2);
    rules_.append(" l\n");
}

// The first ready() makes sure there is a page to end, so a call before any drawing leaves a blank
// page behind.
void PdfTarget::newPage() {
    if (finished_)
        return;
    ready();
    endPage();
    ready();
}

// Leaves the page open but marked, so that the next drawing starts a new page while finish() adds
// no empty one.
Status PdfTarget::endDoc() {
    if (pageOpen_)
        pendingPage_ = true;
    return {};
}

void PdfTarget::endPage() {
    if (!pageOpen_)
        return;
    pageOpen_ = false;
    const QRectF paper = layout_.fullRect(QPageLayout::Point);
    const QRectF paint = layout_.paintRect(QPageLayout::Point);
    // Twips from the printable area's top left; y grows down the page.
    std::string& content = content_;
    content.clear();
    // A twip is 0.05 points, and the minus turns y downwards. On paper 792 points high with a top
    // margin of 36, y 0 lies at 756 and y 1440 at 684.
    content.append("0.05 0 0 -0.05 ");
    PutReal(content, paint.left());
    content.push_back(' ');
    PutReal(content, paper.height() - paint.top());
    content.append(" cm\n");
    if (!rules_.empty()) {
        Put(content, kRuleWidth);
        // Square caps reach half the width beyond both ends, so rules that meet at a corner close
        // it.
        content.append(" w 2 J\n");
        content.append(rules_);
        content.append("S\n");
    }
    if (!texts_.empty()) {
        // Turns the glyphs upright again under the flipped page matrix.
        content.append("BT\n1 0 0 -1 0 0 Tm\n");
        content.append(texts_);
        content.append("ET\n");
    }
    if (!deflater_)
        deflater_ = std::make_unique<Deflater>();
    // When compression fails the content goes in as it is, and the filter entry is left out to
    // match.
    const bool packed = deflater_->pack(content);
    const std::string& stream = packed ? deflater_->out : content;
    // The page and its content take two numbers in a row; objects 2 and 3, which the page refers
    // to, are written by finish().
    const int page = reserve(2);
    pageIds_.push_back(page);
    beginObject(page);
    out_.append("<</Type/Page/Parent 2 0 R/Resources 3 0 R/MediaBox[0 0 ");
    PutReal(out_, paper.width());
    out_.append(' ');
    PutReal(out_, paper.height());
    out_.append("]/Contents ");
    Put(out_, page + 1);
    out_.append(" 0 R>>\nendobj\n");
    beginObject(page + 1);
    out_.append("<</Length ");
    Put(out_, static_cast<long long>(stream.size()));
    out_.append(packed ? "/Filter/FlateDecode>>\nstream\n" : ">>\nstream\n");
    out_.append(stream.data(), static_cast<qsizetype>(stream.size()));
    out_.append("\nendstream\nendobj\n");
}

// Writes what is still open and everything the pages refer to. A second call returns the same
// bytes.
QByteArray PdfTarget::finish() {
    if (finished_)
        return out_;
    // A document without a drawing still has its one page.
    if (!pageOpen_ && pageIds_.empty())
        ready();
    pendingPage_ = false;
    endPage();
    finished_ = true;

    // Object numbers by resource index, filled in by the two loops below and used for the shared
    // font dictionary.
    std::vector<int> resourceIds(resources_.size(), 0);
    for (size_t r = 0; r < resources_.size(); ++r) {
        const Resource& res = resources_[r];
        if (res.slice < 0)
            continue;
        const QByteArray font = type3Font(res.face, res.slice);
        // Reserved and begun only after type3Font() has written its own objects.
        resourceIds[r] = reserve(1);
        beginObject(resourceIds[r]);
        out_.append(font);
        out_.append("\nendobj\n");
    }
    for (size_t f = 0; f < faces_.size(); ++f) {
        Face& face = *faces_[f];
        if (!face.embedded)
            continue;
        const int id = face.firstId;
        std::set<quint32> used;
        for (const auto& [glyph, text] : face.text)
            used.insert(glyph);
        const QByteArray program = SubsetTrueType(face.raw, used);
        // Font units to thousandths of the size, the measure PDF uses for fonts: 1366 of 2048
        // units give 666.99.
        const double k = 1000.0 / face.units;
        // A subset's name starts with six capitals of its own.
        QByteArray name;
        // The face's index in base 26, lowest digit first: face 0 is AAAAAA and face 27 is BBAAAA.
        for (int i = 0, v = static_cast<int>(f); i < 6; ++i, v /= 26)
            name.append(static_cast<char>('A' + v % 26));
        name.append('+');
        name.append(PostScriptName(face.raw));

        resourceIds[static_cast<size_t>(face.resource)] = id;
        beginObject(id);
        // Identity-H together with the identity map below makes each two-byte code the glyph's
        // number itself, which is why the subset has to keep the face's numbering.
        out_.append("<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[");
        Put(out_, id + 1);
        out_.append(" 0 R]/ToUnicode ");
        Put(out_, id + 4);
        out_.append(" 0 R>>\nendobj\n");

        beginObject(id + 1);
        out_.append("<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
                    "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
        Put(out_, id + 2);
        out_.append(" 0 R/CIDToGIDMap/Identity/DW 0/W[");
        // Each glyph gets its own entry of number and width; glyphs left out fall back to the
        // default width 0.
        for (quint32 g : used) {
            Put(out_, g);
            out_.append('[');
            PutReal(out_, face.width(g) * k);
            out_.append(']');
        }
        out_.append("]>>\nendobj\n");

        const QByteArray head = face.raw.fontTable("head");
        const QByteArray hhea = face.raw.fontTable("hhea");
        const QByteArray post = face.raw.fontTable("post");
        const QByteArray os2 = face.raw.fontTable("OS/2");
        // A signed fixed-point number with 16 bits of fraction: FFF40000 is -12 degrees.
        const double italic = static_cast<double>(static_cast<qint32>(U32(post, 4))) / 65536.0;
        // The cap height exists from version 2 of the OS/2 table on; for older tables the ascent
        // stands in.
        const int capHeight = U16(os2, 0) >= 2 && os2.size() >= 90 ? S16(os2, 88) : S16(hhea, 4);
        beginObject(id + 2);
        out_.append("<</Type/FontDescriptor/FontName/" + name + "/Flags ");
        // 32 marks a font of ordinary Latin characters, 64 an italic one.
        Put(out_, italic != 0 ? 32 + 64 : 32);
        out_.append("/FontBBox[");
        for (int i = 0; i < 4; ++i) {
            if (i)
                out_.append(' ');
            PutReal(out_, S16(head, 36 + 2 * i) * k);
        }
        out_.append("]/ItalicAngle ");
        PutReal(out_, italic);
        out_.append("/Ascent ");
        PutReal(out_, S16(hhea, 4) * k);
        out_.append("/Descent ");
        PutReal(out_, S16(hhea, 6) * k);
        out_.append("/CapHeight ");
        PutReal(out_, capHeight * k);
        out_.append("/StemV 80");
        // Without a subset the descriptor names no font program, and the reader has to find a font
        // by itself.
        if (!program.isEmpty()) {
            out_.append("/FontFile2 ");
            Put(out_, id + 3);
            out_.append(" 0 R");
        }
        out_.append(">>\nendobj\n");

        const QByteArray packedFont = Deflate(program);
        // Written even for an empty program, since its number is already reserved and needs a
        // valid offset.
        beginObject(id + 3);
        out_.append("<</Length ");
        Put(out_, packedFont.size());
        out_.append("/Length1 ");
        // The length before compression, which a reader needs besides the stored one.
        Put(out_, program.size());
        out_.append("/Filter/FlateDecode>>\nstream\n");
        out_.append(packedFont);
        out_.append("\nendstream\nendobj\n");

        QByteArray cmap(
            "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
            "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
        std::vector<std::pair<quint32, QString>> mapped;
        for (const auto& [glyph, text] : face.text)
            if (!text.isEmpty())
                mapped.emplace_back(glyph, text);
        // A bfchar block takes at most 100 entries, so 250 glyphs make blocks of 100, 100 and 50.
        for (size_t i = 0; i < mapped.size(); i += 100) {
            const size_t n = std::min<size_t>(100, mapped.size() - i);
            Put(cmap, static_cast<long long>(n));
            cmap.append(" beginbfchar\n");
            for (size_t j = i; j < i + n; ++j) {
                cmap.append('<');
                PutHex4(cmap, mapped[j].first);
                cmap.append("><");
                for (QChar c : mapped[j].second)
                    PutHex4(cmap, c.unicode());
                cmap.append(">\n");
            }
            cmap.append("endbfchar\n");
        }
        cmap.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
        beginObject(id + 4);
        out_.append("<</Length ");
        Put(out_, cmap.size());
        out_.append(">>\nstream\n");
        out_.append(cmap);
        out_.append("\nendstream\nendobj\n");
    }

    beginObject(1);
    out_.append("<</Type/Catalog/Pages 2 0 R>>\nendobj\n");
    // The page tree can be written only now that the list of pages is complete.
    beginObject(2);
    out_.append("<</Type/Pages/Count ");
    Put(out_, static_cast<long long>(pageIds_.size()));
    out_.append("/Kids[");
    for (size_t i = 0; i < pageIds_.size(); ++i) {
        if (i)
            out_.append(' ');
        Put(out_, pageIds_[i]);
        out_.append(" 0 R");
    }
    out_.append("]>>\nendobj\n");
    beginObject(3);
    out_.append("<</ProcSet[/PDF/Text]/Font<<");
    // The names follow the resource index, the same number drawText() put after /F.
    for (size_t r = 0; r < resources_.size(); ++r) {
        out_.append("/F");
        Put(out_, static_cast<long long>(r));
        out_.append(' ');
        Put(out_, resourceIds[r]);
        out_.append(" 0 R");
    }
    out_.append(">>>>\nendobj\n");
    beginObject(4);
    out_.append("<</Title" + PdfString(title_) + "/Creator" + PdfString(QStringLiteral("Quorvant")) +
                "/Producer" + PdfString(QStringLiteral("Quorvant")) + "/CreationDate(D:" +
                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                "Z)>>\nendobj\n");

    // Taken right before the table's first byte, as startxref has to point there.
    const qsizetype xref = out_.size();
    out_.append("xref\n0 ");
    Put(out_, static_cast<long long>(offsets_.size()));
    // Object 0 stands for the head of the list of free numbers and takes this fixed form.
    out_.append("\n0000000000 65535 f \n");
    char entry[21];
    for (size_t i = 1; i < offsets_.size(); ++i) {
        // An entry is exactly 20 bytes, with a blank before the line break, because readers reach
        // entry n by multiplying; the buffer's 21st byte is for the closing null.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
        out_.append(entry, 20);
    }
    out_.append("trailer\n<</Size ");
    // One more than the highest object number, which the entry for object 0 makes the length of
    // the list.
    Put(out_, static_cast<long long>(offsets_.size()));
    out_.append("/Root 1 0 R/Info 4 0 R>>\nstartxref\n");
    Put(out_, xref);
    out_.append("\n%%EOF\n");
    return out_;
}

}  // namespace qv
