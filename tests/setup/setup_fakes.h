/*
 * Provides the temporary machine on which the setup tests run, together with scripted versions of
 * what Setup talks to. SetupMachine owns the parts and hands them to one SetupState, so a test can
 * fill scripts before a call and read the records after it. Scripts are used up from the front,
 * and an empty one means something different in each class: a folder question fails the test, a
 * tool run succeeds, and an installation goes on to the real installer.
 */
#pragma once

#include "program/platform.h"
#include "setup/compressed_file.h"
#include "setup/install_routines.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace qv::test {

// The setup windows, answered from a script.
class ScriptedScreen final : public SetupScreen {
public:
    // Holds copies of the texts, so they can still be compared after the call that passed them has
    // returned.
    struct Ask {
        QString title, text, prompt, defaultDrive, initial;
    };
    void setBusy(bool b) override { busy = b; }
    std::optional<QString> askForPath(const QString& title, const QString& text, const QString& prompt,
                                      const QString& defaultDrive, const QString& initial) override {
        asks.push_back({title, text, prompt, defaultDrive, initial});
        // An unplanned question marks the test as failed but does not stop it; the empty result
        // lets the routine finish. A test can also queue an empty answer on purpose, which adds no
        // failure.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected folder question: " << prompt.toStdString();
            return std::nullopt;
        }
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void showProgress(const QString&, const QString& t) override { total = t; }
    void setProgressFiles(const QString& s, const QString& d) override { files.push_back({s, d}); }
    // Keeps the whole sequence rather than the last value, so a test can see steps such as 99,
    // 100, 100. The exact figure is dropped here.
    void setProgress(int percent, double) override { percents.push_back(percent); }
    void hideProgress() override { progressHidden = true; }
    void showNote(const QString&, const QString& text) override { notes.push_back(text); }
    void hideNote() override {}
    void beep() override { ++beeps; }

    std::deque<std::optional<QString>> answers;
    std::vector<Ask> asks;
    std::vector<std::pair<QString, QString>> files;
    std::vector<int> percents;
    QStringList notes;
    QString total;
    bool busy = false;
    bool progressHidden = false;
    int beeps = 0;
};

// Free space and file systems by folder: the longest matching prefix counts.
class ScriptedDisks final : public Disks {
public:
    void set(const QString& folder, std::uint64_t free, std::uint64_t fs) { disks[folder] = {free, fs}; }
    // A folder under no known prefix yields no figure, which is different from 0 bytes free.
    std::optional<std::uint64_t> freeBytes(const QString& f) const override {
        const auto* d = find(f);
        return d ? std::optional(d->first) : std::nullopt;
    }
    std::optional<std::uint64_t> fileSystem(const QString& f) const override {
        const auto* d = find(f);
        return d ? std::optional(d->second) : std::nullopt;
    }
    std::map<QString, std::pair<std::uint64_t, std::uint64_t>> disks;

private:
    // With "/r" and "/r/d" set, "/r/d/APPS" matches both and the longer one wins, while "/r/data"
    // matches only "/r", because the slash must follow the prefix. Prefixes are therefore given
    // without a closing slash. The result points into the map, so it is used at once.
    const std::pair<std::uint64_t, std::uint64_t>* find(const QString& folder) const {
        const std::pair<std::uint64_t, std::uint64_t>* best = nullptr;
        qsizetype length = -1;
        for (const auto& [prefix, disk] : disks) {
            if ((folder == prefix || folder.startsWith(prefix + u'/')) && prefix.size() > length) {
                best = &disk;
                length = prefix.size();
            }
        }
        return best;
    }
};

// Records every run and answers with the next scripted exit code (0 when
// none is left). A successful menu install puts the files where the tool
// would, in the folders its environment names.
class RecordingTools final : public ToolRunner {
public:
    ToolRun run(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& env) override {
        // The run is noted before its result is chosen, so failed runs are recorded too. Joining
        // with blanks means that an argument containing a blank looks like two.
        runs.push_back(program + u' ' + arguments.join(u' '));
        environments.push_back(env);
        ToolRun ran{0, {}};
        if (!codes.empty()) {
            ran.code = codes.front();
            codes.pop_front();
            if (ran.code != 0)
                ran.output = program + QStringLiteral(": No writable system menu directory found.");
        }
        // Switching placesFiles off gives a tool that reports success although no files appear.
        if (ran.code == 0 && placesFiles && program == QStringLiteral("xdg-desktop-menu") &&
            arguments.value(0) == QStringLiteral("install"))
            Place(arguments, env);
        return ran;
    }
    QStringList runs;
    std::vector<QProcessEnvironment> environments;
    std::deque<int> codes;
    bool placesFiles = true;

private:
    static void Copy(const QString& file, const QString& folder) {
        QDir().mkpath(folder);
        // QFile::copy refuses to overwrite, so an older copy has to go first or a repeated install
        // would keep it.
        QFile::remove(folder + u'/' + QFileInfo(file).fileName());
        QFile::copy(file, folder + u'/' + QFileInfo(file).fileName());
    }
    // The word "system" among the arguments selects the shared folders, otherwise the user's own
    // are taken. The variable's value is used whole as one folder, so it must not be a list of
    // several.
    static void Place(const QStringList& arguments, const QProcessEnvironment& env) {
        const bool system = arguments.contains(QStringLiteral("system"));
        const QString data =
            env.value(system ? QStringLiteral("XDG_DATA_DIRS") : QStringLiteral("XDG_DATA_HOME"));
        const QString menus =
            env.value(system ? QStringLiteral("XDG_CONFIG_DIRS") : QStringLiteral("XDG_CONFIG_HOME")) +
            QStringLiteral("/menus/applications-merged");
        QString menu;
        for (const QString& argument : arguments) {
            if (argument.endsWith(QStringLiteral(".directory"))) {
                Copy(argument, data + QStringLiteral("/desktop-directories"));
                // The .directory file names the menu: demo.directory gives demo.menu for the
                // system and user-demo.menu for a user. Without such an argument no menu file is
                // written.
                menu = QFileInfo(argument).baseName();
            } else if (argument.endsWith(QStringLiteral(".desktop"))) {
                Copy(argument, data + QStringLiteral("/applications"));
            }
        }
        if (!menu.isEmpty()) {
            QDir().mkpath(menus);
            QFile out(menus + u'/' + (system ? QString() : QStringLiteral("user-")) + menu +
                      QStringLiteral(".menu"));
            if (out.open(QIODevice::WriteOnly))
                out.write("<Menu/>\n");
        }
    }
};

// Answers install() from a script of results before handing on to the
// real installer.
class ScriptedInstaller final : public FileInstaller {
public:
    explicit ScriptedInstaller(FileInstaller& real) : real_(real) {}
    // Counts scripted and real calls alike. A scripted result touches neither the disk nor temp,
    // so a scripted success puts no file in place.
    int install(int flags, const QString& s, const QString& d, const QString& S, const QString& D,
                QString& temp) override {
        ++calls;
        if (!results.empty()) {
            const int r = results.front();
            results.pop_front();
            return r;
        }
        return real_.install(flags, s, d, S, D, temp);
    }
    QString reason() const override { return real_.reason(); }
    std::deque<int> results;
    int calls = 0;

private:
    FileInstaller& real_;
};

// A temporary machine: drive C: is root/c (the home folder), D: is root/d,
// the Windows folder root/c/WINDOWS.
struct SetupMachine {
    // The parts refer to one another, and C++ initialises members in the order of their
    // declaration, not of this list. Moving a field below one that uses it would hand over
    // something not yet built.
    SetupMachine()
        : root(dir.path()),
          env(Environment(root)),
          platform(env),
          installer(platform),
          scripted(installer),
          st(platform, prompts, screen, disks, scripted, tools) {
        QDir().mkpath(root + QStringLiteral("/c"));
        QDir().mkpath(root + QStringLiteral("/d"));
        QDir().mkpath(root + QStringLiteral("/dist"));
    }
    static QProcessEnvironment Environment(const QString& root) {
        // Starts empty, so variables of the computer running the tests cannot reach the scripted
        // machine. C: has no variable of its own here and follows HOME.
        QProcessEnvironment e;
        e.insert(QStringLiteral("HOME"), root + QStringLiteral("/c"));
        e.insert(QStringLiteral("QUORVANT_WINDIR"), root + QStringLiteral("/c/WINDOWS"));
        e.insert(QStringLiteral("QUORVANT_DRIVE_D"), root + QStringLiteral("/d"));
        return e;
    }
    QString path(const QString& rel) const { return root + u'/' + rel; }
    // Creates missing parent folders, so tests need not prepare them. A failed assertion leaves
    // only this function; the calling test goes on.
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    // A missing file reads as empty, just like one without content, so existence has to be checked
    // separately.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A distribution file of the given content under its "_" name in dist/.
    void Pack(const QString& installedName, const QByteArray& content) {
        // The last character of the name is given up for the underscore and passed to the
        // compressor instead: quorvant.hlp is stored as quorvant.hl_ with 'p'.
        Write(path(QStringLiteral("dist/") + Szdd::CompressedName(installedName)),
              Szdd::Compress(content, installedName.back().toLatin1()));
    }

    QTemporaryDir dir;
    QString root;
    QProcessEnvironment env;
    Platform platform;
    ScriptedPrompts prompts;
    ScriptedScreen screen;
    ScriptedDisks disks;
    ExpandingInstaller installer;
    ScriptedInstaller scripted;
    RecordingTools tools;
    // Declared last because it is built from the parts above; it is also destroyed first, while
    // they still exist.
    SetupState st;
};

// Builds a program file with its version in the middle: with the default body the stamp starts at
// offset 304, after 4 + 300 bytes, so a reader has to search for it. The zero byte ends the
// version before the second body begins.
inline QByteArray Stamped(const char* version, const QByteArray& body = QByteArray(300, 'p')) {
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    return "\x7F"
           "ELF" +
           body + QByteArray("QUORVANT_FILE_VERSION=") + version + '\0' + body;
}

}  // namespace qv::test
