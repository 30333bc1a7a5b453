/*
 * Converts an employee record between its members and the 308 bytes kept on disk, and fixed-width
 * text fields to and from QString. encodeTo and Decode copy the whole record when memory already
 * matches the stored layout; otherwise they pass a Writer or Reader through Fields, which names
 * the members in file order. Both ways give the same bytes, and neither checks the values it
 * carries. Text stays in stored form inside the record and is converted only when text, raw or set
 * is called.
 */
#include "model/employee_record.h"

#include "model/stored_text.h"

#include <QtEndian>

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace qv {

namespace {

// Length of the stored bytes once trailing blanks (and, with zeros, zero
// bytes) are left off. A never-written record holds zeros, an old one blanks.
template <int N>
qsizetype TrimmedLength(const std::array<char, N>& bytes, bool blanksToo) {
    qsizetype n = N;
    // Zero bytes are dropped in either mode, blanks only with blanksToo: "AB" and six blanks in a
    // width of 8 gives 2 with it and 8 without. A field of nothing but filler gives 0.
    while (n > 0 && (bytes[n - 1] == '\0' || (blanksToo && bytes[n - 1] == ' ')))
        --n;
    return n;
}

// Moves forward by the size of each value and knows no end, so the caller must supply room for the
// whole record.
class Writer {
public:
    explicit Writer(char* out) : p_(out) {}
    template <int N>
    void text(const FixedText<N>& t) {
        std::memcpy(p_, t.bytes.data(), N);
        p_ += N;
    }
    void i16(std::int16_t v) {
        qToLittleEndian<std::int16_t>(v, p_);
        p_ += 2;
    }
    void f32(float v) {
        // The float travels as its 32-bit pattern, so byte order is handled as for an integer and
        // the value comes back bit for bit.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<std::uint32_t>(bits, p_);
        p_ += 4;
    }
    void days(const std::array<DayAvailability, 7>& a) {
        for (const DayAvailability& d : a) {
            i16(d.flag);
            i16(d.from);
            i16(d.to);
        }
    }
    const char* position() const { return p_; }

private:
    char* p_;
};

// Has the same method names as Writer, which lets Fields take either one.
class Reader {
public:
    explicit Reader(const char* in) : p_(in) {}
    template <int N>
    void text(FixedText<N>& t) {
        std::memcpy(t.bytes.data(), p_, N);
        p_ += N;
    }
    void i16(std::int16_t& v) {
        v = qFromLittleEndian<std::int16_t>(p_);
        p_ += 2;
    }
    void f32(float& v) {
        const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(p_);
        std::memcpy(&v, &bits, 4);
        p_ += 4;
    }
    void days(std::array<DayAvailability, 7>& a) {
        for (DayAvailability& d : a) {
            i16(d.flag);
            i16(d.from);
            i16(d.to);
        }
    }
    const char* position() const { return p_; }

private:
    const char* p_;
};

// One field list for both directions, so encode and Decode cannot drift apart.
template <class Io, class Record>
void Fields(Io& io, Record& r) {
    // The order here is the file layout. Text fills bytes 0 to 167, the wage 168 to 171, 26
    // two-byte numbers reach 223, and two weeks of seven 6-byte days take the last 84.
    io.text(r.lastName);
    io.text(r.firstName);
    io.text(r.middleInitial);
    io.text(r.address);
    io.text(r.socialSecurity);
    io.text(r.city);
    io.text(r.state);
    io.text(r.zip);
    io.text(r.phone);
    io.text(r.idNumber);
    io.text(r.birthDate);
    io.text(r.hireDate);
    io.f32(r.wage);
    io.i16(r.fullTime);
    io.i16(r.partTime);
    io.i16(r.hourly);
    io.i16(r.salaried);
    io.i16(r.commission);
    io.i16(r.reserved182);
    io.i16(r.dept);
    for (auto& v : r.reserved186)
        io.i16(v);
    io.i16(r.autoSched);
    io.i16(r.reserved208);
    io.i16(r.minWeekHours);
    io.i16(r.maxWeekHours);
    io.i16(r.minDayHours);
    io.i16(r.maxDayHours);
    io.i16(r.maxDays);
    io.i16(r.empId);
    io.i16(r.reserved222);
    io.days(r.permAvail);
    io.days(r.weekAvail);
}

// On a little-endian machine the record's members lie exactly as its stored
// bytes do, and a record is one copy: a large week reads and writes tens of
// thousands of them at once.
constexpr bool StoredAsInMemory() {
    using R = EmployeeRecord;
    // When any condition is false the code still works, going field by field. The size check rules
    // out padding, since the members themselves add up to 308 bytes.
    return std::endian::native == std::endian::little && std::is_standard_layout_v<R> &&
           std::is_trivially_copyable_v<R> && sizeof(R) == R::kSize && offsetof(R, firstName) == 20 &&
           offsetof(R, address) == 37 && offsetof(R, hireDate) == 160 && offsetof(R, wage) == 168 &&
           offsetof(R, fullTime) == 172 && offsetof(R, dept) == 184 && offsetof(R, reserved186) == 186 &&
           offsetof(R, autoSched) == 206 && offsetof(R, minWeekHours) == 210 && offsetof(R, empId) == 220 &&
           offsetof(R, reserved222) == 222 && offsetof(R, permAvail) == 224 &&
           offsetof(R, weekAvail) == 266 && sizeof(DayAvailability) == 6;
}

}  // namespace

template <int N>
QString FixedText<N>::text() const {
    return DecodeStoredText(QByteArrayView(bytes.data(), TrimmedLength<N>(bytes, true)));
}

template <int N>
QString FixedText<N>::raw() const {
    return DecodeStoredText(QByteArrayView(bytes.data(), TrimmedLength<N>(bytes, false)));
}

template <int N>
void FixedText<N>::set(QStringView text) {
    const QByteArray stored = EncodeStoredText(text, N);
    // Blanks go in first, so a shorter text leaves nothing of a longer one before it. The copy
    // relies on EncodeStoredText keeping to N bytes.
    bytes.fill(' ');
    std::memcpy(bytes.data(), stored.constData(), static_cast<size_t>(stored.size()));
}

// The widths of the employee record's text fields.
template struct FixedText<2>;
// The member functions are defined only in this source file, so a field of a new width needs its
// own line here or its callers will not link.
template struct FixedText<8>;
template struct FixedText<10>;
template struct FixedText<11>;
template struct FixedText<14>;
template struct FixedText<15>;
template struct FixedText<16>;
template struct FixedText<20>;
template struct FixedText<22>;
template struct FixedText<40>;

QByteArray EmployeeRecord::encode() const {
    QByteArray out(kSize, '\0');
    encodeTo(out.data());
    return out;
}

void EmployeeRecord::encodeTo(char* out) const {
    if constexpr (StoredAsInMemory()) {
        std::memcpy(out, this, kSize);
        return;
    }
    Writer w(out);
    Fields(w, *this);
    // In builds with assertions, this catches a member added to the record without matching
    // changes to Fields and kSize.
    Q_ASSERT(w.position() == out + kSize);
}

EmployeeRecord EmployeeRecord::Decode(const char* bytes) {
    EmployeeRecord r;
    if constexpr (StoredAsInMemory()) {
        std::memcpy(&r, bytes, kSize);
        return r;
    }
    Reader rd(bytes);
    Fields(rd, r);
    Q_ASSERT(rd.position() == bytes + kSize);
    return r;
}

}  // namespace qv
