#pragma once

#include "model/result.h"

#include <QString>

#include <optional>

namespace qv {

struct Tables;
class WriteSteps;

// A password is a text of 1 to 15 characters, compared exactly.
inline constexpr int kMaxPasswordLength = 15;

// The password is kept only as a libsodium Argon2id hash string (its own
// random salt and cost parameters inside) in configuration record 84; record
// 83 says whether one is set. Neither the text nor the hash is ever logged
// or shown, and the text's bytes are wiped once hashed.

// Record 83 is nonzero. A record that cannot be read is an error, which
// callers take as "set": a damaged file never drops the password.
Result<bool> PasswordIsSet(const Tables& t);

// True when no password is set and text is empty, or when a password is set
// and text is that password. A stored form this program cannot verify is an
// error, so it lets no text in.
Result<bool> CheckPassword(const Tables& t, const QString& text);

// The empty text removes the password (record 83 := 0, records 84 .. 98
// cleared); any other text of at most 15 characters is hashed with a fresh
// salt into record 84, records 85 .. 98 cleared and record 83 := -1. Records
// 83 .. 98 are written in one opening; records 99 and 101 are never touched.
// A longer text is refused and nothing is written.
Status SetPassword(const Tables& t, const QString& text, WriteSteps* steps = nullptr);

// What OK of the Set Password dialog does: the old password checked when
// one is set, the new text and its retyped copy compared, then SetPassword.
// The problem to show, with the box to go back to, or nothing when the
// password was stored.
struct PasswordProblem {
    enum Box { None = -1, Old = 0, New = 1 };
    QString message;
    Box box = None;
};
std::optional<PasswordProblem> ChangePassword(const Tables& t, bool passwordSet, const QString& oldText,
                                              const QString& newText, const QString& retyped,
                                              WriteSteps* steps = nullptr);

// Texts of the password messages.
inline const QString kIncorrectPassword = QStringLiteral("Incorrect Password");
inline const QString kPasswordsDoNotMatch = QStringLiteral("Passwords do not match");

}  // namespace qv
