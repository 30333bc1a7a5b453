#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// A fixed-width text field exactly as stored: blank-filled on the right.
template <int N>
struct FixedText {
    std::array<char, N> bytes{};  // a new record holds zeros, which read as empty

    static constexpr int kWidth = N;
    // The stored text without its trailing blanks (and zero bytes).
    QString text() const;
    // The stored text with its trailing blanks, as the data sheet shows it.
    QString raw() const;
    // Stores text cut to the width at a character boundary, blank-filled.
    void set(QStringView text);
    bool operator==(const FixedText&) const = default;
};

// One day of availability: flag (kTrue/kFalse), From slot, To slot.
struct DayAvailability {
    std::int16_t flag = 0;
    std::int16_t from = 0;
    std::int16_t to = 0;
    bool operator==(const DayAvailability&) const = default;
};

// The employee record: 308 bytes on disk, field by field in this order,
// little-endian, without gaps. Reserved fields are kept as read.
struct EmployeeRecord {
    static constexpr int kSize = 308;

    FixedText<20> lastName;
    FixedText<15> firstName;
    FixedText<2> middleInitial;
    FixedText<40> address;
    FixedText<11> socialSecurity;
    FixedText<22> city;
    FixedText<2> state;
    FixedText<10> zip;
    FixedText<14> phone;
    FixedText<16> idNumber;
    FixedText<8> birthDate;
    FixedText<8> hireDate;
    float wage = 0;
    std::int16_t fullTime = 0;
    std::int16_t partTime = 0;
    std::int16_t hourly = 0;
    std::int16_t salaried = 0;
    std::int16_t commission = 0;
    std::int16_t reserved182 = 0;
    std::int16_t dept = 0;
    std::array<std::int16_t, 10> reserved186{};
    std::int16_t autoSched = 0;
    std::int16_t reserved208 = 0;
    std::int16_t minWeekHours = 0;
    std::int16_t maxWeekHours = 0;
    std::int16_t minDayHours = 0;
    std::int16_t maxDayHours = 0;
    std::int16_t maxDays = 0;
    std::int16_t empId = 0;
    std::int16_t reserved222 = 0;
    std::array<DayAvailability, 7> permAvail{};
    std::array<DayAvailability, 7> weekAvail{};

    bool operator==(const EmployeeRecord&) const = default;

    // The 308 stored bytes, and back. Decode needs at least kSize bytes.
    QByteArray encode() const;
    // The same kSize bytes into out.
    void encodeTo(char* out) const;
    static EmployeeRecord Decode(const char* bytes);
};

}  // namespace qv
