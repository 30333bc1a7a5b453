/*
 * Writes and reads SZDD files held wholly in memory. Compress emits a 14-byte header, then groups
 * of one control byte and up to eight items, finding repeats through hash chains over a 4096-byte
 * window. Expand checks the header itself and then lets libmspack decode through a table of
 * callbacks whose file handles are MemoryFile objects on Expand's own stack. The write callback
 * notes in one of them when output passes the promised length, and Expand looks at that note
 * before libmspack's error code.
 */
#include "setup/compressed_file.h"

#include <mspack.h>

#include <array>
#include <cstring>
#include <vector>

namespace qv::Szdd {

namespace {

// The array has a ninth byte, the literal's closing zero, so its users give the length 8
// themselves.
constexpr char kSignature[] = "SZDD\x88\xF0\x27\x33";
constexpr int kWindow = 4096;
constexpr int kMaxMatch = 18;
constexpr int kMinMatch = 3;
constexpr int kStart = kWindow - 16;  // where the window starts writing
// Farthest back a match may reach, kept clear of the bytes still being written.
constexpr int kMaxDistance = kWindow - kMaxMatch;
constexpr int kHashBits = 15;
constexpr int kChainDepth = 96;

// The most one control byte and its eight items can give: eight matches of
// 18 bytes from 17 bytes of input.
constexpr qint64 kMostExpansion = 9;

// libmspack reads and writes through a table of functions; these serve
// memory, the "file name" being the address of one of these.
struct MemoryFile {
    const QByteArray* in = nullptr;
    qint64 pos = 0;
    QByteArray* out = nullptr;
    qint64 limit = 0;
    bool overrun = false;
};

// Nothing is opened: the name already is the address of a MemoryFile, so it goes back as the
// handle and Close has nothing to release.
mspack_file* Open(mspack_system*, const char* name, int) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libmspack passes our own handle back
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}
void Close(mspack_file*) {}
MemoryFile* File(mspack_file* f) {
    return reinterpret_cast<MemoryFile*>(f);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}
// Gives fewer bytes than asked near the end and 0 at the end; -1 is kept for a handle without
// input or a negative count.
int Read(mspack_file* f, void* buffer, int bytes) {
    MemoryFile* m = File(f);
    if (!m->in || bytes < 0)
        return -1;
    const qint64 n = std::min<qint64>(bytes, m->in->size() - m->pos);
    if (n > 0)
        std::memcpy(buffer, m->in->constData() + m->pos, static_cast<size_t>(n));
    m->pos += std::max<qint64>(n, 0);
    return static_cast<int>(std::max<qint64>(n, 0));
}
int Write(mspack_file* f, void* buffer, int bytes) {
    MemoryFile* m = File(f);
    if (!m->out || bytes < 0)
        return -1;
    // A chunk that would pass the limit is refused whole, so out never grows beyond the promised
    // length. The flag lets Expand tell this case from damaged data.
    if (m->out->size() + bytes > m->limit) {
        m->overrun = true;
        return -1;
    }
    m->out->append(static_cast<const char*>(buffer), bytes);
    return bytes;
}
// Works on the input only. A target outside 0..size is refused and pos stays as it was, which
// keeps the remaining count in Read from going negative.
int Seek(mspack_file* f, off_t offset, int mode) {
    MemoryFile* m = File(f);
    if (!m->in)
        return -1;
    qint64 base = 0;
    if (mode == MSPACK_SYS_SEEK_CUR)
        base = m->pos;
    else if (mode == MSPACK_SYS_SEEK_END)
        base = m->in->size();
    const qint64 to = base + offset;
    if (to < 0 || to > m->in->size())
        return -1;
    m->pos = to;
    return 0;
}
off_t Tell(mspack_file* f) {
    return static_cast<off_t>(File(f)->pos);
}
void Message(mspack_file*, const char*, ...) {}
void* Alloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);  // NOLINT(cppcoreguidelines-no-malloc): libmspack frees with Free
}
void Free(void* p) {
    std::free(p);  // NOLINT(cppcoreguidelines-no-malloc)
}
// The source comes first here and the destination second, the reverse of memmove. Overlapping
// ranges are allowed.
void Copy(void* src, void* dest, size_t bytes) {
    std::memmove(dest, src, bytes);
}

mspack_system MemorySystem() {
    mspack_system s{};
    s.open = Open;
    s.close = Close;
    s.read = Read;
    s.write = Write;
    s.seek = Seek;
    s.tell = Tell;
    s.message = Message;
    s.alloc = Alloc;
    s.free = Free;
    s.copy = Copy;
    return s;
}

// Lowest byte first: 300 (0x12C) is written as 2C 01 00 00.
void AppendU32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Starts from the highest byte, at + 3, which the caller must know to be inside b. The cast to
// quint8 keeps bytes above 0x7F from being sign-extended.
quint32 ReadU32(const QByteArray& b, int at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(b[at + i]);
    return v;
}

}  // namespace

bool IsCompressed(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray::fromRawData(kSignature, 8));
}

QByteArray Compress(const QByteArray& data, char missing) {
    const auto* in = reinterpret_cast<const quint8*>(data.constData());  // NOLINT
    const qint64 n = data.size();
    QByteArray out;
    // Room for the worst case, literals only: ten bytes need 14 + 10 + 1 + 1 = 26, the last two
    // being control bytes.
    out.reserve(static_cast<qsizetype>(kHeaderLength + n + n / 8 + 1));
    out.append(kSignature, 8);
    out.append('A');
    out.append(missing);
    AppendU32(out, static_cast<quint32>(n));

    // head holds the newest position for each hash; prev, indexed by position modulo the window,
    // holds the one before it with the same hash. -1 ends a chain.
    std::vector<qint64> head(size_t{1} << kHashBits, -1);
    std::vector<qint64> prev(kWindow, -1);
    // Reads three bytes, so j + 2 must lie inside the data; insert and the test on most both see
    // to that.
    auto hash = [&](qint64 j) {
        const quint32 v = (quint32{in[j]} << 16) | (quint32{in[j + 1]} << 8) | in[j + 2];
        return (v * 2654435761U) >> (32 - kHashBits);
    };
    auto insert = [&](qint64 j) {
        if (j + kMinMatch > n)
            return;
        const auto h = hash(j);
        prev[static_cast<size_t>(j & (kWindow - 1))] = head[h];
        head[h] = j;
    };

    qint64 i = 0;
    while (i < n) {
        // Kept as an offset, not a pointer, because the appends below may move the buffer. The
        // zero byte holds the place until flags is known.
        const qsizetype control = out.size();
        out.append('\0');
        quint8 flags = 0;
        for (int bit = 0; bit < 8 && i < n; ++bit) {
            int best = 0;
            qint64 from = 0;
            const int most = static_cast<int>(std::min<qint64>(kMaxMatch, n - i));
            if (most >= kMinMatch) {
                qint64 cand = head[hash(i)];
                // The walk runs from the newest position to the oldest and ends at an empty chain,
                // at a distance over 4078 or after 96 candidates.
                for (int depth = 0; cand >= 0 && i - cand <= kMaxDistance && depth < kChainDepth; ++depth) {
                    int len = 0;
                    // A match may run on into the bytes it stands for: in "aaaaaa", position 1
                    // matches position 0 for five bytes.
                    while (len < most && in[cand + len] == in[i + len])
                        ++len;
                    // Only a longer match replaces the best, so among equal lengths the nearest
                    // stays.
                    if (len > best) {
                        best = len;
                        from = cand;
                        if (len == most)
                            break;
                    }
                    const qint64 next = prev[static_cast<size_t>(cand & (kWindow - 1))];
                    // Positions must fall along a chain; anything else ends the walk, so it cannot
                    // circle.
                    if (next >= cand)
                        break;
                    cand = next;
                }
            }
            if (best >= kMinMatch) {
                // Twelve bits of window position and four of length minus 3. A match of 18 bytes
                // from position 0 has pos 4080 (0xFF0) and gives the bytes F0 FF.
                const int pos = static_cast<int>((from + kStart) & (kWindow - 1));
                out.append(static_cast<char>(pos & 0xFF));
                out.append(static_cast<char>(((pos >> 4) & 0xF0) | (best - kMinMatch)));
                // Every position the match covers is entered, so that later matches can start
                // inside it.
                for (int k = 0; k < best; ++k)
                    insert(i + k);
                i += best;
            } else {
                // A set bit marks a literal, the lowest bit being the first item. "ABCABC" gives
                // flags 7, the three letters, then one match as F0 F0.
                flags |= static_cast<quint8>(1U << bit);
                out.append(static_cast<char>(in[i]));
                insert(i);
                ++i;
            }
        }
        out[control] = static_cast<char>(flags);
    }
    return out;
}

Result<QByteArray> Expand(const QByteArray& file, const QString& name) {
    const QString what = QStringLiteral("Cannot expand ") + name;
    if (file.size() < kHeaderLength || !IsCompressed(file))
        return Error{what, QStringLiteral("It is not a compressed distribution file.")};
    if (file[8] != 'A')
        return Error{what, QStringLiteral("Its compression method is unknown.")};
    const qint64 length = ReadU32(file, 10);
    // With 100 bytes after the header, a promised length of 900 passes the next test and 901 is
    // refused.
    const qint64 data = file.size() - kHeaderLength;
    // A header that promises more than the data can hold is damaged; refusing
    // it keeps a bad file from asking for gigabytes.
    if (length > data * kMostExpansion)
        return Error{
            what,
            QStringLiteral("Its header gives a length of %1 bytes, more than its %2 bytes of data can hold.")
                .arg(length)
                .arg(data)};

    // mscompress writes one stray literal for an empty file; the header's
    // length decides.
    if (length == 0)
        return QByteArray();

    mspack_system sys = MemorySystem();
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&sys);
    if (!szdd)
        return Error{what, QStringLiteral("Out of memory.")};
    QByteArray out;
    out.reserve(static_cast<qsizetype>(length));
    MemoryFile input{&file, 0, nullptr, 0, false};
    // The promised length is the write limit. Both objects must outlive the libmspack calls, which
    // hold only their addresses.
    MemoryFile output{nullptr, 0, &out, length, false};
    int err = MSPACK_ERR_OK;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the handles go through libmspack's names
    msszddd_header* header = szdd->open(szdd, reinterpret_cast<const char*>(&input));
    if (!header) {
        // The error has to be fetched before the decompressor is destroyed below.
        err = szdd->last_error(szdd);
    } else {
        err = szdd->extract(szdd, header, reinterpret_cast<const char*>(&output));  // NOLINT
        szdd->close(szdd, header);
    }
    mspack_destroy_szdd_decompressor(szdd);
    // Tested first because a refused write can also surface as a libmspack error, whose message
    // would say less.
    if (output.overrun)
        return Error{
            what, QStringLiteral("Its data runs past the length of %1 bytes its header gives.").arg(length)};
    if (err != MSPACK_ERR_OK)
        return Error{what, QStringLiteral("Its data is damaged (libmspack error %1).").arg(err)};
    if (out.size() != length)
        return Error{what, QStringLiteral("It ends early: %1 of %2 bytes.").arg(out.size()).arg(length)};
    return out;
}

QString ExpandedName(const QString& compressedName, char missing) {
    if (!compressedName.endsWith(u'_') || missing == '\0')
        return compressedName;
    QString name = compressedName;
    name.back() = QChar::fromLatin1(missing);
    return name;
}

// Only the last character is replaced, whatever the extension's length: "a.json" gives "a.jso_".
// Without an extension there is nothing to replace, so "readme" gives "readme._" and "readme." the
// same.
QString CompressedName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name + QStringLiteral("._");
    if (dot == name.size() - 1)
        return name + u'_';
    QString out = name;
    out.back() = u'_';
    return out;
}

}  // namespace qv::Szdd
