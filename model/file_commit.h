#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

// Told before each step of a commit that changes what is on disk, so that a
// test can stop the program there. The program itself passes none.
class WriteSteps {
public:
    virtual ~WriteSteps() = default;
    virtual void step(const QString& what) = 0;
};

// A change of one or more files that is done whole or not at all, whatever
// stops the program. Every new content is written in full and flushed as a
// temporary file beside its file before anything is replaced. With more
// than one file to change, a journal in the journal folder then names the
// temporary files and what they replace; the files are replaced in the
// order they were given, then those to delete are deleted, then the journal
// goes. A start-up that finds the journal finishes the change
// (RecoverWrites).
class FileCommit {
public:
    explicit FileCommit(QString journalFolder, WriteSteps* steps = nullptr);

    // path takes bytes as its whole content. A temporary file of the name
    // tempName (beside path) is used when one is given, else a fresh one.
    void replace(const QString& path, QByteArray bytes, const QString& tempName = {});
    // path is deleted once every file is replaced; a missing one is no error.
    void remove(const QString& path);
    // The content this commit gives path so far, when it replaces it.
    const QByteArray* staged(const QString& path) const;
    bool isEmpty() const { return ops_.empty(); }

    // Errors name the file the user knows, never a temporary one.
    Status commit();

    struct Op {
        QString path;    // as given
        QString target;  // what is replaced: path with its links followed
        QByteArray bytes;
        QString tempName;
        bool remove = false;
        QString temp;
    };

private:
    void reached(const QString& what) const;

    QString folder_;
    WriteSteps* steps_;
    std::vector<Op> ops_;
};

// The journal's name in its folder.
QString JournalName();

// A file whose interrupted writes start-up puts right, and the fixed name of
// a temporary file it may have beside it.
struct KeptFile {
    QString path;
    QString tempName;
};

// What start-up did about writes an earlier run left unfinished.
struct WriteRecovery {
    QStringList finished;  // files whose interrupted change was completed
    QStringList dropped;   // files whose interrupted change never began
    std::optional<Error> problem;

    bool any() const { return !finished.isEmpty() || !dropped.isEmpty() || problem.has_value(); }
    // For the user: which files were put right and how, lines separated by
    // "\r".
    QString message() const;
};

// Finishes the change a journal in journalFolder names, then removes the
// temporary files that interrupted writes of the kept files left beside
// them. Only kept files are touched: a journal naming any other file is not
// followed, and a journal deletes only files in its own folder.
WriteRecovery RecoverWrites(const QString& journalFolder, const std::vector<KeptFile>& files);
// Whether RecoverWrites would find anything to do; looks without changing
// anything, so it needs no lock: what a live write leaves from now on is its
// own to finish.
bool WritesLeftToRecover(const QString& journalFolder, const std::vector<KeptFile>& files);

}  // namespace qv
