#pragma once

#include "program/prompts.h"
#include "setup/setup_seams.h"

#include <QString>
#include <QTextStream>

namespace qv {

class Platform;

// Scripted installs: every message goes to the error stream; a question
// takes its safe answer (Cancel, Abort), so nothing is installed past a
// problem nobody saw.
class ConsolePrompts final : public Prompts {
public:
    int messageBox(const QString& text, int style, const QString& title = {}) override;
    std::optional<QString> openFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<int> printDialog() override { return std::nullopt; }
};

// The folder questions answered from the command line: the destination
// given (checked as the folder dialog checks it), the source folder
// question never asked when a source was given.
class UnattendedScreen final : public SetupScreen {
public:
    UnattendedScreen(const Platform& platform, Prompts& prompts, QString destination)
        : platform_(platform), prompts_(prompts), destination_(std::move(destination)) {}
    void setBusy(bool) override {}
    std::optional<QString> askForPath(const QString& title, const QString& text, const QString& prompt,
                                      const QString& defaultDrive, const QString& initial) override;
    void showProgress(const QString&, const QString&) override {}
    void setProgressFiles(const QString&, const QString&) override {}
    void setProgress(int, double) override {}
    void hideProgress() override {}
    void showNote(const QString&, const QString&) override {}
    void hideNote() override {}
    void beep() override {}

private:
    const Platform& platform_;
    Prompts& prompts_;
    QString destination_;
};

}  // namespace qv
