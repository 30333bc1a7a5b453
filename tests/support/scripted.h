#pragma once

#include "program/prompts.h"
#include "program/random_source.h"
#include "program/status_panel.h"
#include "reports/printer.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace qv::test {

// Answers prompts from a script and records what was asked. A message box
// with no scripted answer fails the test and answers its default button.
class ScriptedPrompts final : public Prompts {
public:
    struct Asked {
        QString text;
        int style;
        QString title;
    };

    void answer(int reply) { answers_.push_back(reply); }
    void chooseFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
    void choosePrint(std::optional<int> copies) { prints_.push_back(copies); }

    int messageBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<QString> saveFile(const FileDialogOptions& options) override;
    // Answered from the same script as the file dialogs.
    std::optional<QString> chooseFolder(const FileDialogOptions& options) override {
        return saveFile(options);
    }
    std::optional<int> printDialog() override;

    std::vector<Asked> asked;
    std::vector<FileDialogOptions> fileDialogs;  // every dialog shown, in order
    int printDialogs = 0;

    bool exhausted() const { return answers_.empty() && files_.empty() && prints_.empty(); }

private:
    std::deque<int> answers_;
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<int>> prints_;
};

// Records the status panel's texts, busy pointer and progress.
class RecordingStatus final : public StatusPanel {
public:
    void setText(const QString& text) override { texts.push_back(text); }
    void setBusy(bool b) override {
        busy = b;
        busyChanges.push_back(b);
    }
    void setProgressVisible(bool v) override { progressVisible = v; }
    void setProgress(int percent) override { progress.push_back(percent); }
    void setCancellable(bool on) override { cancellable = on; }
    // Cancels once it has been asked cancelAfter times (never when negative).
    bool cancelRequested() override { return cancelAfter >= 0 && ++cancelChecks > cancelAfter; }

    QString text() const { return texts.empty() ? QString() : texts.back(); }

    QStringList texts;
    std::vector<bool> busyChanges;
    bool busy = false;
    bool progressVisible = false;
    std::vector<int> progress;
    bool cancellable = false;
    int cancelAfter = -1;
    int cancelChecks = 0;
};

class MemoryClipboard final : public Clipboard {
public:
    void setText(const QString& text) override { value = text; }
    QString text() const override { return value; }
    QString value;
};

// Returns the scripted numbers in turn, then repeats the last; 0 when empty.
class FixedRandom final : public RandomSource {
public:
    FixedRandom() = default;
    explicit FixedRandom(std::vector<double> values) : values_(std::move(values)) {}
    void seedFromClock() override { ++seeds; }
    double next() override;
    int seeds = 0;

private:
    std::vector<double> values_;
    size_t pos_ = 0;
};

// Records every drawing call as a line of text, e.g. "text 100 200 Hello".
// Every character is 120 twips wide (one print column) and a line 240 high.
class RecordingPrintTarget final : public PrintTarget {
public:
    void setFont(const QString& face, double points, bool bold) override;
    int pageWidth() const override { return width; }
    int pageHeight() const override { return height; }
    int textWidth(const QString& text) const override { return 120 * static_cast<int>(text.size()); }
    int textHeight(const QString&) const override { return 240; }
    int columnWidth() const override { return 120; }
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void newPage() override { calls << QStringLiteral("page"); }
    Status endDoc() override;

    // The calls of each job, ended by its endDoc.
    std::vector<QStringList> jobs() const;

    QStringList calls;
    int width = 11520;   // 8 inches
    int height = 14400;  // 10 inches
    // What the next endDoc reports; empty for success.
    QString failWith;
};

// The print dialog's answers from a script; the jobs go to a recording
// target, previews are drawn on a recording target of their own.
class ScriptedPrinter final : public Printer {
public:
    void choose(std::optional<PrintChoice> choice) { choices_.push_back(choice); }
    void previewAnswer(bool print) { previewAnswers_.push_back(print); }

    std::optional<PrintChoice> printDialog() override;
    bool preview(const PrintLayout& layout) override;
    PrintTarget& target() override { return target_; }
    void abortDoc() override;
    Status finish() override;
    bool progress(int percent) override;
    void printSetup() override { ++setups; }

    RecordingPrintTarget& recorded() { return target_; }

    int dialogs = 0;
    int setups = 0;
    int finishes = 0;
    int aborts = 0;
    std::vector<int> progressSeen;
    // progress answers false from this call on (counted from 1); 0 never.
    int stopAt = 0;
    RecordingPrintTarget previewed;

private:
    std::deque<std::optional<PrintChoice>> choices_;
    std::deque<bool> previewAnswers_;
    RecordingPrintTarget target_;
};

}  // namespace qv::test
