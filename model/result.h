#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace qv {

// What went wrong, in words for the user: which file or step, and the
// system's reason. Core routines return it; only the UI shows it.
struct Error {
    QString what;    // e.g. "Cannot write /home/ann/week.sch"
    QString reason;  // the system's reason, e.g. "No space left on device"

    // "Cannot write FILE:" over the reason; a window shows the two lines, a
    // terminal joins them.
    QString message(QChar lineBreak = u'\n') const {
        if (reason.isEmpty())
            return what;
        const bool ended = what.isEmpty() || QStringView(u".:!?").contains(what.back());
        return what + (ended ? QString() : QStringLiteral(":")) + lineBreak + reason;
    }
};

// A value or the reason there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    const T& operator*() const { return *value_; }
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

// Success or the reason for failure.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : failed_(true), error_(std::move(error)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }

private:
    bool failed_ = false;
    Error error_;
};

}  // namespace qv
