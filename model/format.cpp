/*
 * Turns shift slots and employee records into the text shown for them. A slot is a half hour of
 * the day, 0 to 48, with midnight at both ends. SlotTexts builds the label table that ShiftText
 * joins in pairs, and ShiftTexts keeps each joined pair for reuse. ShiftTexts holds only a
 * reference to its table, so the table must outlive it. Names go through NameText, which
 * DisplayName calls without a star and GridName with one when the departments differ.
 */
#include "model/format.h"

#include <algorithm>

namespace qv {

QString SlotText(int slot) {
    if (slot < 0 || slot > 48)
        return {};
    const int h = slot / 2;
    int hour = h;
    if (h == 0 || h == 12 || h == 24)
        hour = 12;
    else if (h > 12)
        hour = h - 12;
    // Hour 24 is the midnight that ends the day, so slot 48 reads "12:00a" like slot 0. Slot 27
    // gives h 13, hour 1 and an odd half: "1:30p".
    const bool am = h < 12 || h == 24;
    return QString::number(hour) + (slot % 2 == 0 ? QStringLiteral(":00") : QStringLiteral(":30")) +
           (am ? QLatin1Char('a') : QLatin1Char('p'));
}

std::array<QString, 49> SlotTexts() {
    std::array<QString, 49> labels;
    for (int s = 0; s < 49; ++s)
        labels[static_cast<size_t>(s)] = SlotText(s);
    return labels;
}

QString ShiftTimeValueText(int value) {
    if (value == 0)
        return QStringLiteral("(none)");
    // Value 1 is slot 0 and 49 is slot 48; a value outside 0 to 49 gives an empty text.
    return SlotText(value - 1);
}

QString ShiftText(const std::array<QString, 49>& labels, int startSlot, int endSlot) {
    auto label = [&](int s) { return s >= 0 && s <= 48 ? labels[static_cast<size_t>(s)] : QString(); };
    return label(startSlot) + QLatin1Char('-') + label(endSlot);
}

const QString& ShiftTexts::operator()(int startSlot, int endSlot) {
    constexpr int kSlots = 49;
    if (startSlot >= 0 && startSlot < kSlots && endSlot >= 0 && endSlot < kSlots) {
        // Sized once, on first use, and never again, so references handed out earlier stay valid.
        if (daySlots_.empty())
            daySlots_.resize(kSlots * kSlots);
        QString& text = daySlots_[static_cast<size_t>(startSlot * kSlots + endSlot)];
        // Null means not made yet: a made text has at least its "-".
        if (text.isNull())
            text = ShiftText(labels_, startSlot, endSlot);
        return text;
    }
    // The end slot goes through an unsigned type so that a negative one doesn't spread its sign
    // bits over the start slot in the upper half.
    const std::int64_t key = (std::int64_t{startSlot} << 32) | static_cast<std::uint32_t>(endSlot);
    auto found = texts_.find(key);
    if (found == texts_.end())
        found = texts_.emplace(key, ShiftText(labels_, startSlot, endSlot)).first;
    return found->second;
}

namespace {

// A stored text field without its trailing blanks and zero bytes, as its
// text() reads it.
template <int N>
QByteArrayView Trimmed(const FixedText<N>& field) {
    qsizetype n = N;
    while (n > 0 && (field.bytes[static_cast<size_t>(n - 1)] == '\0' ||
                     field.bytes[static_cast<size_t>(n - 1)] == ' '))
        --n;
    return QByteArrayView(field.bytes.data(), n);
}

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The name column's text with an optional lead, in one allocation: a large
// week shows thousands of names at once, nearly all of them plain ASCII.
QString NameText(const EmployeeRecord& e, bool star) {
    const QByteArrayView last = Trimmed(e.lastName);
    const QByteArrayView first = Trimmed(e.firstName);
    const QByteArrayView middle = Trimmed(e.middleInitial);
    // Widening byte by byte is right only for ASCII; other names take the slower way through
    // text().
    if (!IsAscii(last) || !IsAscii(first) || !IsAscii(middle)) {
        QString name = e.lastName.text() + QStringLiteral(", ") + e.firstName.text() + QLatin1Char(' ') +
                       e.middleInitial.text();
        return star ? QLatin1Char('*') + name : name;
    }
    const qsizetype lead = star ? 1 : 0;
    // The size must equal exactly what is written below, as the characters start uninitialized: 2
    // is for ", " and 1 for the blank, which stays even when the middle initial is empty.
    QString name(lead + last.size() + 2 + first.size() + 1 + middle.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(name.data());
    const auto put = [&out](QByteArrayView bytes) {
        for (char c : bytes)
            *out++ = static_cast<unsigned char>(c);
    };
    if (star)
        *out++ = u'*';
    put(last);
    *out++ = u',';
    *out++ = u' ';
    put(first);
    *out++ = u' ';
    put(middle);
    return name;
}

}  // namespace

QString DisplayName(const EmployeeRecord& e) {
    return NameText(e, false);
}

bool IsNoEmployee(const EmployeeRecord& e) {
    // An id of 0 alone is not enough: a record with any other field set still counts as an
    // employee.
    return e.empId == 0 && e == EmployeeRecord{};
}

QString GridName(const EmployeeRecord& e, int schedDept) {
    if (IsNoEmployee(e))
        return {};
    // Compared by index alone, so a week whose department is no longer in the
    // list marks everyone.
    return NameText(e, e.dept != schedDept);
}

}  // namespace qv
