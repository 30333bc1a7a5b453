#include "model/format.h"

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
    return SlotText(value - 1);
}

QString ShiftText(const std::array<QString, 49>& labels, int startSlot, int endSlot) {
    auto label = [&](int s) { return s >= 0 && s <= 48 ? labels[static_cast<size_t>(s)] : QString(); };
    return label(startSlot) + QLatin1Char('-') + label(endSlot);
}

const QString& ShiftTexts::operator()(int startSlot, int endSlot) {
    const std::int64_t key = (std::int64_t{startSlot} << 32) | static_cast<std::uint32_t>(endSlot);
    auto found = texts_.find(key);
    if (found == texts_.end())
        found = texts_.emplace(key, ShiftText(labels_, startSlot, endSlot)).first;
    return found->second;
}

QString DisplayName(const EmployeeRecord& e) {
    // Built in one piece: a large week shows thousands of names at once.
    const QString last = e.lastName.text();
    const QString first = e.firstName.text();
    const QString middle = e.middleInitial.text();
    QString name;
    name.reserve(last.size() + first.size() + middle.size() + 3);
    name.append(last).append(u", ").append(first).append(u' ').append(middle);
    return name;
}

bool IsNoEmployee(const EmployeeRecord& e) {
    return e.empId == 0 && e == EmployeeRecord{};
}

QString GridName(const EmployeeRecord& e, int schedDept) {
    if (IsNoEmployee(e))
        return {};
    // Compared by index alone, so a week whose department is no longer in the
    // list marks everyone.
    const QString name = DisplayName(e);
    return e.dept == schedDept ? name : QLatin1Char('*') + name;
}

}  // namespace qv
