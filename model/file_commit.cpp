#include "model/file_commit.h"

#include "model/record_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <set>

namespace qv {

namespace {

const QByteArray kJournalHeader("Quorvant unfinished change 1");
constexpr int kTempLetters = 6;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString Reason(int error) {
    return qt_error_string(error);
}

// The file a write reaches: links followed as QSaveFile follows them, so a
// linked file is replaced and the link stays.
QString FollowLinks(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QDir::cleanPath(info.absoluteFilePath());
}

bool Exists(const QString& path, struct stat* st = nullptr) {
    struct stat local {};
    return ::lstat(Native(path).constData(), st ? st : &local) == 0;
}

bool IsRegular(const QString& path) {
    struct stat st {};
    return Exists(path, &st) && S_ISREG(st.st_mode);
}

Status WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Error{{}, Reason(errno)};
        }
        data += n;
        left -= n;
    }
    return {};
}

// Written whole and flushed to the disk, so that a rename can never put a
// short file in place of a good one.
Status FillAndClose(int fd, const QByteArray& bytes, std::optional<mode_t> mode) {
    Status written = WriteAll(fd, bytes);
    if (written && mode && ::fchmod(fd, *mode) != 0)
        written = Error{{}, Reason(errno)};
    if (written && ::fsync(fd) != 0)
        written = Error{{}, Reason(errno)};
    if (::close(fd) != 0 && written)
        written = Error{{}, Reason(errno)};
    return written;
}

// A fresh temporary name: the random part always holds a capital and a
// digit, which tells it from a name a person gives a copy (see LooksTemporary).
QString FreshTempName(const QString& base) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator* random = QRandomGenerator::system();
    QString name = base + u'.';
    name += QLatin1Char(kLetters[random->bounded(26)]);
    name += QLatin1Char(kLetters[52 + random->bounded(10)]);
    for (int i = 2; i < kTempLetters; ++i)
        name += QLatin1Char(kLetters[random->bounded(62)]);
    return name;
}

// Creates a new file for writing, never opening one that is there already.
int CreateNew(const QString& path) {
    return ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

int CreateFresh(const QString& folder, const QString& base, QString& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = QDir(folder).filePath(FreshTempName(base));
        const int fd = CreateNew(path);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot flush a folder; the journal is still whole.
    (void)::fsync(fd);
    ::close(fd);
}

QByteArray EncodePath(const QString& path) {
    return Native(path).toPercentEncoding("/$");
}

QString DecodePath(const QByteArray& text) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(text));
}

QString Clean(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A name an interrupted write left beside base: base, a dot and six letters
// and digits, as QSaveFile and FileCommit make them. A word of small letters
// or a number there (quorvant.cfg.backup, quorvant.cfg.201226) is a copy a
// person made, and is kept.
bool LooksTemporary(const QString& name, const QString& base) {
    if (name.size() != base.size() + 1 + kTempLetters || !name.startsWith(base) || name[base.size()] != u'.')
        return false;
    bool lower = true;
    bool digits = true;
    for (qsizetype i = base.size() + 1; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !digit)
            return false;
        lower = lower && c >= u'a' && c <= u'z';
        digits = digits && digit;
    }
    return !lower && !digits;
}

}  // namespace

QString JournalName() {
    return QStringLiteral("quorvant.jnl");
}

FileCommit::FileCommit(QString journalFolder, WriteSteps* steps)
    : folder_(std::move(journalFolder)), steps_(steps) {}

void FileCommit::replace(const QString& path, QByteArray bytes, const QString& tempName) {
    for (Op& op : ops_) {
        if (op.path == path && !op.remove) {
            op.bytes = std::move(bytes);
            op.tempName = tempName;
            return;
        }
    }
    Op op;
    op.path = path;
    op.bytes = std::move(bytes);
    op.tempName = tempName;
    ops_.push_back(std::move(op));
}

void FileCommit::remove(const QString& path) {
    Op op;
    op.path = path;
    op.remove = true;
    ops_.push_back(std::move(op));
}

const QByteArray* FileCommit::staged(const QString& path) const {
    for (const Op& op : ops_)
        if (op.path == path && !op.remove)
            return &op.bytes;
    return nullptr;
}

void FileCommit::reached(const QString& what) const {
    if (steps_)
        steps_->step(what);
}

Status FileCommit::commit() {
    if (ops_.empty())
        return {};
    std::vector<Op> ops = std::move(ops_);
    ops_.clear();
    // Deletions come last: a file is only ever deleted once what says it is
    // no longer needed (the count beside it) has been replaced.
    std::stable_partition(ops.begin(), ops.end(), [](const Op& op) { return !op.remove; });

    const QString journal = QDir(folder_).filePath(JournalName());
    if (Exists(journal))
        return FileError(QStringLiteral("Cannot write"), ops.front().path,
                         QStringLiteral("An earlier change of the data files was interrupted and is not "
                                        "finished; start the program again to finish it."));

    auto dropTemps = [&ops] {
        for (Op& op : ops) {
            if (!op.temp.isEmpty())
                ::unlink(Native(op.temp).constData());
            op.temp.clear();
        }
    };

    // Every file is checked before anything is written.
    std::vector<std::optional<mode_t>> modes;
    for (Op& op : ops) {
        modes.emplace_back();
        if (op.remove) {
            op.target = Clean(op.path);
            continue;
        }
        op.target = FollowLinks(op.path);
        struct stat st {};
        if (!Exists(op.target, &st))
            continue;
        if (!S_ISREG(st.st_mode))
            return FileError(QStringLiteral("Cannot write"), op.path,
                             QStringLiteral("It is not a regular file."));
        // A file we may not change is refused here, not replaced by the rename.
        if (::access(Native(op.target).constData(), W_OK) != 0)
            return FileError(QStringLiteral("Cannot write"), op.path, Reason(errno));
        modes.back() = st.st_mode & 07777;
    }

    for (size_t i = 0; i < ops.size(); ++i) {
        Op& op = ops[i];
        if (op.remove)
            continue;
        const QFileInfo target(op.target);
        reached(QStringLiteral("write ") + target.fileName());
        int fd = -1;
        if (op.tempName.isEmpty()) {
            fd = CreateFresh(target.absolutePath(), target.fileName(), op.temp);
        } else {
            op.temp = QDir(target.absolutePath()).filePath(op.tempName);
            // One left by an earlier crash is stale; it may be read-only.
            struct stat stale {};
            if (Exists(op.temp, &stale) && !S_ISDIR(stale.st_mode) &&
                ::unlink(Native(op.temp).constData()) != 0) {
                const int error = errno;
                op.temp.clear();
                dropTemps();
                return FileError(QStringLiteral("Cannot write"), op.path, Reason(error));
            }
            fd = CreateNew(op.temp);
        }
        if (fd < 0) {
            const int error = errno;
            op.temp.clear();
            dropTemps();
            return FileError(QStringLiteral("Cannot write"), op.path, Reason(error));
        }
        if (Status filled = FillAndClose(fd, op.bytes, modes[i]); !filled) {
            dropTemps();
            return FileError(QStringLiteral("Cannot write"), op.path, filled.error().reason);
        }
        op.bytes = QByteArray();  // no longer needed; a large file's memory goes
    }

    const bool journaled = ops.size() > 1;
    if (journaled) {
        reached(QStringLiteral("write ") + JournalName());
        QByteArray text = kJournalHeader + '\n';
        const QString folder = Clean(folder_);
        for (const Op& op : ops) {
            const QFileInfo target(op.target);
            const QString where = target.absolutePath() == folder ? target.fileName() : op.target;
            if (op.remove)
                text += "delete " + EncodePath(where) + '\n';
            else
                text +=
                    "replace " + EncodePath(where) + ' ' + EncodePath(QFileInfo(op.temp).fileName()) + '\n';
        }
        QString temp;
        const int fd = CreateFresh(folder_, JournalName(), temp);
        Status written = fd < 0 ? Status(Error{{}, Reason(errno)}) : FillAndClose(fd, text, std::nullopt);
        if (written && std::rename(Native(temp).constData(), Native(journal).constData()) != 0)
            written = Error{{}, Reason(errno)};
        if (!written) {
            if (fd >= 0)
                ::unlink(Native(temp).constData());
            dropTemps();
            return FileError(QStringLiteral("Cannot write"), ops.front().path, written.error().reason);
        }
        SyncFolder(folder_);
    }

    // Past the first replacement, a failure leaves the change for the next
    // start-up to finish: the files already replaced cannot take their old
    // content back.
    const QString later =
        journaled ? QStringLiteral(". The change will be finished the next time the program starts.")
                  : QString();
    bool changed = false;
    for (Op& op : ops) {
        const QString name = QFileInfo(op.target).fileName();
        if (op.remove) {
            reached(QStringLiteral("delete ") + name);
            if (::unlink(Native(op.target).constData()) != 0 && errno != ENOENT)
                return FileError(QStringLiteral("Cannot delete"), op.path, Reason(errno) + later);
            changed = true;
            continue;
        }
        reached(QStringLiteral("replace ") + name);
        if (std::rename(Native(op.temp).constData(), Native(op.target).constData()) != 0) {
            const int error = errno;
            // Nothing is replaced yet: the change is given up whole.
            if (!changed && (!journaled || ::unlink(Native(journal).constData()) == 0)) {
                dropTemps();
                return FileError(QStringLiteral("Cannot write"), op.path, Reason(error));
            }
            return FileError(QStringLiteral("Cannot write"), op.path, Reason(error) + later);
        }
        op.temp.clear();
        changed = true;
    }
    if (journaled) {
        reached(QStringLiteral("delete ") + JournalName());
        // Every file is as it should be; a journal that stays is finished,
        // with nothing left to do, at the next start.
        ::unlink(Native(journal).constData());
    }
    return {};
}

QString WriteRecovery::message() const {
    QStringList lines;
    auto names = [](const QStringList& files) {
        QStringList shown;
        for (const QString& f : files)
            shown << QDir::toNativeSeparators(f);
        return shown.join(QStringLiteral(", "));
    };
    if (!finished.isEmpty())
        lines
            << QStringLiteral("A change that was interrupted has been completed in %1.").arg(names(finished));
    if (!dropped.isEmpty())
        lines << QStringLiteral("A change that was interrupted before it was stored has been dropped; %1 %2.")
                     .arg(names(dropped), dropped.size() == 1 ? QStringLiteral("is as it was before")
                                                              : QStringLiteral("are as they were before"));
    if (problem)
        lines << problem->message();
    return lines.join(u'\r');
}

namespace {

struct JournalEntry {
    bool remove = false;
    QString target;  // absolute
    QString temp;    // absolute, beside the target
};

// The journal's entries, or nothing when it is not one this program wrote
// for the kept files.
std::optional<std::vector<JournalEntry>> ReadJournal(const QString& journal, const QString& folder,
                                                     const std::map<QString, KeptFile>& kept) {
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.front() != kJournalHeader)
        return std::nullopt;
    std::vector<JournalEntry> entries;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> words = lines[i].split(' ');
        JournalEntry e;
        if (words.size() == 2 && words[0] == "delete") {
            e.remove = true;
        } else if (words.size() != 3 || words[0] != "replace") {
            return std::nullopt;
        }
        const QString where = DecodePath(words[1]);
        e.target = Clean(QDir(folder).filePath(where));
        const auto file = kept.find(e.target);
        if (file == kept.end())
            return std::nullopt;
        if (e.remove) {
            if (QFileInfo(e.target).absolutePath() != Clean(folder))
                return std::nullopt;
        } else {
            const QString temp = DecodePath(words[2]);
            const QString name = QFileInfo(e.target).fileName();
            if (temp.contains(u'/') || (temp != file->second.tempName && !LooksTemporary(temp, name)))
                return std::nullopt;
            e.temp = QDir(QFileInfo(e.target).absolutePath()).filePath(temp);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// Every temporary file that a write of the journal or of a kept file left
// beside it, with the kept file's name (empty for the journal's own).
template <class Visit>
void ForEachLeftover(const QString& journalFolder, const std::vector<KeptFile>& files, const Visit& visit) {
    auto sweep = [&](const QString& folder, const auto& belongs) {
        const QStringList names =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            if (const QString* owner = belongs(name))
                visit(QDir(folder).filePath(name), *owner);
        }
    };
    const QString noOwner;
    sweep(journalFolder, [&](const QString& name) -> const QString* {
        return LooksTemporary(name, JournalName()) ? &noOwner : nullptr;
    });
    for (const KeptFile& f : files) {
        if (f.path.isEmpty())
            continue;
        std::set<QString> seen;
        for (const QString& target : {Clean(f.path), FollowLinks(f.path)}) {
            if (!seen.insert(target).second)
                continue;
            const QFileInfo info(target);
            const QString base = info.fileName();
            sweep(info.absolutePath(), [&](const QString& name) -> const QString* {
                return LooksTemporary(name, base) || (!f.tempName.isEmpty() && name == f.tempName) ? &f.path
                                                                                                   : nullptr;
            });
        }
    }
}

}  // namespace

bool WritesLeftToRecover(const QString& journalFolder, const std::vector<KeptFile>& files) {
    if (Exists(QDir(journalFolder).filePath(JournalName())))
        return true;
    bool found = false;
    ForEachLeftover(journalFolder, files, [&found](const QString&, const QString&) { found = true; });
    return found;
}

WriteRecovery RecoverWrites(const QString& journalFolder, const std::vector<KeptFile>& files) {
    WriteRecovery out;
    // Every kept file by the paths a write may have used for it: as named,
    // and with its links followed.
    std::map<QString, KeptFile> kept;
    for (const KeptFile& f : files) {
        if (f.path.isEmpty())
            continue;
        kept.emplace(Clean(f.path), f);
        kept.emplace(FollowLinks(f.path), f);
    }

    const QString journal = QDir(journalFolder).filePath(JournalName());
    if (Exists(journal)) {
        const auto entries = ReadJournal(journal, journalFolder, kept);
        if (!entries) {
            // Not followed, and kept, so that no change is made over it.
            out.problem = Error{QStringLiteral("Cannot finish the change that was interrupted"),
                                QStringLiteral("%1 names files other than this program's own here (it may "
                                               "be another user's or computer's), so it was left as it is; "
                                               "the data files cannot be changed while it is there.")
                                    .arg(QDir::toNativeSeparators(journal))};
            return out;
        }
        bool replaced = false;
        for (const JournalEntry& e : *entries) {
            if (e.remove || !IsRegular(e.temp))
                continue;  // replaced already
            if (std::rename(Native(e.temp).constData(), Native(e.target).constData()) != 0) {
                out.problem = FileError(QStringLiteral("Cannot finish the change of"), kept[e.target].path,
                                        Reason(errno));
                return out;
            }
            replaced = true;
            out.finished << kept[e.target].path;
        }
        // A deletion is only redone within a change that was still under way:
        // once every file was replaced, the deletion may have been done and
        // the file written anew since.
        for (const JournalEntry& e : *entries) {
            if (!e.remove || !replaced)
                continue;
            if (::unlink(Native(e.target).constData()) != 0 && errno != ENOENT) {
                out.problem = FileError(QStringLiteral("Cannot finish the change of"), kept[e.target].path,
                                        Reason(errno));
                return out;
            }
            out.finished << kept[e.target].path;
        }
        if (::unlink(Native(journal).constData()) != 0 && errno != ENOENT) {
            out.problem = Error{QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(journal)),
                                Reason(errno)};
            return out;
        }
    }

    // What is left beside the files belongs to writes that never replaced
    // anything.
    std::set<QString> dropped;
    ForEachLeftover(journalFolder, files, [&](const QString& path, const QString& owner) {
        if (::unlink(Native(path).constData()) != 0 && errno != ENOENT) {
            if (!out.problem)
                out.problem = FileError(QStringLiteral("Cannot delete what an interrupted write left of"),
                                        owner, Reason(errno));
            return;
        }
        if (!owner.isEmpty())
            dropped.insert(owner);
    });
    for (const QString& f : dropped)
        if (!out.finished.contains(f))
            out.dropped << f;
    return out;
}

}  // namespace qv
