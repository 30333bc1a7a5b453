#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>

namespace qv {

class FileCommit;
class Platform;
class Prompts;

// One key to set, or to remove when there is no value.
struct SettingsChange {
    QString key;
    std::optional<QString> value;
};

// The settings-file routines, with the private-profile semantics of the
// system they come from: sections and keys without regard to case, blanks
// around keys and values trimmed, one pair of surrounding quotes stripped
// from a value, CRLF written and any line ending read, a new key appended
// after the last key of its section, a missing file created on first write.
// A file named without a folder lives in the platform's Windows folder.
class SettingsFile {
public:
    explicit SettingsFile(const Platform& platform);

    void SelectINIFile(const QString& section, const QString& file);

    // At most 254 characters; def when the key is missing.
    QString ReadINIString(const QString& key, const QString& def) const;
    int ReadINIInt(const QString& key, int def) const;
    // Nonzero on success, 0 on failure; nothing is shown.
    int WriteINIString(const QString& key, const QString& value);
    int WriteINIInt(const QString& key, int value);
    int ClearINIKey(const QString& key);
    int DeleteINIKey(const QString& key);
    // Several keys in one replacement of the file: all of them or none.
    Status writeAll(std::span<const SettingsChange> changes);
    // The same as part of commit, which writes it with other files.
    Status writeAll(std::span<const SettingsChange> changes, FileCommit& commit);
    // The system's reason the last write failed, when it gave one.
    const QString& lastReason() const { return reason_; }

    // Reads key as an integer (asInt nonzero, into intValue) or as a text
    // (into textValue) from any section and file.
    void ReadINIValue(const QString& section, const QString& key, int defInt, const QString& defText,
                      const QString& file, int asInt, int& intValue, QString& textValue) const;
    // Writes like WriteINIString to any section and file; on failure shows
    // "Error updating INI file!" (stop icon, title "ERROR!").
    int WriteINIValue(const QString& section, const QString& file, const QString& key, const QString& value,
                      Prompts& prompts);

    // The full native path of a settings file name.
    QString filePath(const QString& file) const;
    const QString& section() const { return section_; }
    const QString& file() const { return file_; }

private:
    Result<QByteArray> changedBytes(std::span<const SettingsChange> changes, const QByteArray* base);

    const Platform& platform_;
    QString section_;
    QString file_;
    QString reason_;
};

// What a failed write of the settings file says: its name and that it could
// not be changed.
Error SettingsWriteError(const SettingsFile& settings);

}  // namespace qv
