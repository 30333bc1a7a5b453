/*
 * Keeps one password as a hash in a run of configuration records and checks typed text against it.
 * CheckPassword reads the flag record, then vets the stored hash before it spends any time on
 * verifying. SetPassword either hashes the new text or clears the hash, and both ways end in
 * WritePasswordRecords, which writes the whole run with one commit. ChangePassword puts these in
 * order for a dialog and turns each failure into a message and the box to return to.
 */
#include "settings/password.h"

#include "model/config_file.h"
#include "model/tables.h"
#include "program/data_commit.h"

#include <QDir>

#include <sodium.h>

#include <array>
#include <utility>
#include <vector>

namespace qv {

namespace {

// libsodium's interactive cost: about a tenth of a second and 64 MiB per
// check, which a start-up prompt can afford and a guesser cannot.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// Both limits are used to make a hash and to vet a stored one, so changing either makes
// CheckPassword refuse every password stored before the change.
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
constexpr int kPasswordAreaRecords = 15;  // 84 .. 98

const QString kTooLong = QStringLiteral("A password can have at most %1 characters.").arg(kMaxPasswordLength);

// The typed text as the bytes that are hashed, wiped when done with.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    // A copied QByteArray shares its buffer until written to. With a copy alive, the destructor's
    // data() would detach and wipe a fresh duplicate, leaving the shared bytes in memory.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

Status SodiumReady(const QString& what) {
    // sodium_init() returns 1 when the library is already running, so calling this before each use
    // is fine; only a negative result is a failure.
    if (sodium_init() < 0)
        return Error{what, QStringLiteral("The password library could not be started.")};
    return {};
}

// Characters as the user counts them: a pair of surrogates is one.
qsizetype Characters(const QString& text) {
    // A letter followed by one emoji outside the basic plane is three QChars but counts as 2.
    qsizetype n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

Error Unverifiable(const Tables& t) {
    return Error{QStringLiteral("Cannot check the password"),
                 QStringLiteral("Record %1 of %2 does not hold a password this program can check.")
                     .arg(CfgRec::PasswordArea)
                     .arg(QDir::toNativeSeparators(t.CfgFile))};
}

// Covers 16 records: the flag, the hash and the 14 after it, which are emptied each time so that
// nothing of an earlier content stays behind. An empty hash empties its record too.
Status WritePasswordRecords(const Tables& t, std::int16_t present, const QByteArray& hash,
                            WriteSteps* steps) {
    std::vector<std::pair<int, TaggedValue>> values;
    values.reserve(1 + kPasswordAreaRecords);
    values.emplace_back(CfgRec::PasswordPresent, TaggedValue::FromInt16(present));
    values.emplace_back(CfgRec::PasswordArea, hash.isEmpty() ? TaggedValue() : TaggedValue::FromBytes(hash));
    for (int r = CfgRec::PasswordArea + 1; r < CfgRec::PasswordArea + kPasswordAreaRecords; ++r)
        values.emplace_back(r, TaggedValue());
    FileCommit commit = DataCommit(t, steps);
    // All values go into one commit, and a failure to stage them returns before commit() is
    // reached.
    if (Status staged = ConfigFile(t.CfgFile).write(values, commit); !staged)
        return staged;
    return commit.commit();
}

}  // namespace

Result<bool> PasswordIsSet(const Tables& t) {
    Result<TaggedValue> present = ConfigFile(t.CfgFile).read(CfgRec::PasswordPresent);
    if (!present)
        return present.error();
    return present->toInt16() != 0;
}

Result<bool> CheckPassword(const Tables& t, const QString& text) {
    const Result<bool> set = PasswordIsSet(t);
    if (!set)
        return set.error();
    if (!*set)
        return text.isEmpty();

    const Result<TaggedValue> stored = ConfigFile(t.CfgFile).read(CfgRec::PasswordArea);
    if (!stored)
        return stored.error();
    // Only a hash of this program's own kind and cost is verified: the cost
    // parameters sit in the stored text, and an edited file could otherwise
    // make a check take hours or gigabytes.
    const QByteArray& hash = stored->bytes();
    // crypto_pwhash_STRBYTES includes the closing zero, so a hash must be shorter than that to fit
    // the zero-filled array below and still end in a zero, as libsodium expects.
    if (stored->kind() != TaggedValue::Text || hash.size() >= crypto_pwhash_STRBYTES ||
        !hash.startsWith(crypto_pwhash_argon2id_STRPREFIX))
        return Unverifiable(t);
    std::array<char, crypto_pwhash_STRBYTES> terminated{};
    std::copy(hash.begin(), hash.end(), terminated.begin());
    if (Status ready = SodiumReady(QStringLiteral("Cannot check the password")); !ready)
        return ready.error();
    // Gives 0 only for a hash with exactly these limits; 1 means other limits and -1 an invalid
    // string, and both are refused before verifying starts.
    if (crypto_pwhash_str_needs_rehash(terminated.data(), kOpsLimit, kMemLimit) != 0)
        return Unverifiable(t);

    const SecretBytes secret(text);
    return crypto_pwhash_str_verify(terminated.data(), secret.data(), secret.size()) == 0;
}

// Does not ask for the old password; ChangePassword checks that before it calls this. Removing a
// password returns before libsodium is started, so it works without it.
Status SetPassword(const Tables& t, const QString& text, WriteSteps* steps) {
    if (text.isEmpty())
        return WritePasswordRecords(t, 0, QByteArray(), steps);
    if (Characters(text) > kMaxPasswordLength)
        return Error{kTooLong, QString()};
    const QString what = QStringLiteral("Cannot set the password");
    if (Status ready = SodiumReady(what); !ready)
        return ready;

    std::array<char, crypto_pwhash_STRBYTES> out{};
    {
        // The block ends the life of the UTF-8 copy, so it is wiped before the records are written
        // and also on the error return.
        const SecretBytes secret(text);
        if (crypto_pwhash_str_alg(out.data(), secret.data(), secret.size(), kOpsLimit, kMemLimit,
                                  crypto_pwhash_ALG_ARGON2ID13) != 0)
            return Error{what, QStringLiteral("There is not enough memory to protect it.")};
    }
    // Takes the text up to its first zero and drops the padding, so the stored size passes the
    // length test in CheckPassword.
    const QByteArray hash(out.data());
    sodium_memzero(out.data(), out.size());
    return WritePasswordRecords(t, -1, hash, steps);
}

std::optional<PasswordProblem> ChangePassword(const Tables& t, bool passwordSet, const QString& oldText,
                                              const QString& newText, const QString& retyped,
                                              WriteSteps* steps) {
    // The old password comes first, so a wrong one is reported before anything is said about the
    // new text. Two empty new texts match, pass the length test and remove the password.
    if (passwordSet) {
        const Result<bool> right = CheckPassword(t, oldText);
        if (!right)
            return PasswordProblem{right.error().message(), PasswordProblem::Old};
        if (!*right)
            return PasswordProblem{kIncorrectPassword, PasswordProblem::Old};
    }
    if (newText != retyped)
        return PasswordProblem{kPasswordsDoNotMatch, PasswordProblem::New};
    // SetPassword tests the length too, but its errors come back without a box; testing here sends
    // the user back to the new password.
    if (Characters(newText) > kMaxPasswordLength)
        return PasswordProblem{kTooLong, PasswordProblem::New};
    if (Status stored = SetPassword(t, newText, steps); !stored)
        return PasswordProblem{stored.error().message(), PasswordProblem::None};
    return std::nullopt;
}

}  // namespace qv
