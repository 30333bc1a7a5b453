#include "model/known_contents.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace qv {

namespace {

// The fastest of Qt's hashes here.
constexpr auto kRestHash = QCryptographicHash::Blake2b_256;

}  // namespace

KnownContents::KnownContents(QByteArray bytes) : bytes_(std::move(bytes)), known_(true) {}

std::optional<KnownContents> KnownContents::WithRest(QByteArray bytes, QIODevice& file) {
    KnownContents contents(std::move(bytes));
    if (file.atEnd())
        return contents;
    const qint64 from = file.pos();
    QCryptographicHash rest(kRestHash);
    if (!rest.addData(&file))
        return std::nullopt;
    contents.restSize_ = file.pos() - from;
    contents.restHash_ = rest.result();
    return contents;
}

bool KnownContents::matches(const QString& path) const {
    if (!known_)
        return false;
    // A pipe would be drained by reading it.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes_.size() + restSize_)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // In pieces, so that comparing a large week neither holds a second copy
    // of it nor reads on past the first difference.
    constexpr qint64 kPiece = qint64{1} << 20;
    std::vector<char> piece(
        static_cast<size_t>(std::min<qint64>(kPiece, std::max<qint64>(bytes_.size(), 1))));
    qint64 done = 0;
    while (done < bytes_.size()) {
        const qint64 want = std::min<qint64>(static_cast<qint64>(piece.size()), bytes_.size() - done);
        const qint64 got = file.read(piece.data(), want);
        if (got <= 0 || std::memcmp(piece.data(), bytes_.constData() + done, static_cast<size_t>(got)) != 0)
            return false;
        done += got;
    }
    if (restSize_ == 0)
        return file.read(piece.data(), 1) == 0;
    QCryptographicHash rest(kRestHash);
    if (!rest.addData(&file))
        return false;
    return file.pos() == bytes_.size() + restSize_ && rest.result() == restHash_;
}

}  // namespace qv
