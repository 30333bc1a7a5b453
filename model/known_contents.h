#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QIODevice;

namespace qv {

// What a file held when this program last read or wrote it, so that a change
// by another program since is noticed before it is written over. The bytes
// are kept as they were: telling them from the file again then costs one read
// and a comparison, where a hash would cost a pass over the bytes on every
// read and write besides.
class KnownContents {
public:
    // Unknown: no file may be taken as unchanged.
    KnownContents() = default;
    // The file held exactly bytes.
    explicit KnownContents(QByteArray bytes);
    // The file held bytes and then whatever file, opened on it, still has
    // to give: a file read only as far as it was needed. Nothing when that
    // rest cannot be read.
    static std::optional<KnownContents> WithRest(QByteArray bytes, QIODevice& file);

    bool known() const { return known_; }
    // True when the regular file at path holds the same bytes now; false
    // when it differs or cannot be read.
    bool matches(const QString& path) const;

private:
    QByteArray bytes_;
    qint64 restSize_ = 0;
    QByteArray restHash_;  // only ever compared: a hash will do
    bool known_ = false;
};

}  // namespace qv
