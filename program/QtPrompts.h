#pragma once

#include "program/WaitCursor.h"
#include "program/prompts.h"
#include "program/status_panel.h"

#include <QFrame>
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class QStackedLayout;
class QWidget;

namespace qv {

// The prompts as Qt dialogs. Message boxes take the platform's style numbers;
// file dialogs take the "text|pattern" filters.
class QtPrompts final : public Prompts {
public:
    // The window the dialogs belong to; the active window when null.
    void setParentWidget(QWidget* parent) { parent_ = parent; }
    // What the file dialogs use when a caller leaves filter or extension empty.
    void setFileDefaults(const QString& filter, const QString& defaultExt);
    // Where the first file dialog starts (the data folder); later ones start
    // in the folder last used.
    void setStartFolder(const QString& folder);

    int messageBox(const QString& text, int style, const QString& title = {}) override;
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<QString> saveFile(const FileDialogOptions& options) override;
    std::optional<QString> chooseFolder(const FileDialogOptions& options) override;
    std::optional<int> printDialog() override;

    // "Schedules (*.sch)|*.SCH|All Files (*.*)|*.*" -> "Schedules (*.sch) (*.SCH *.sch);;All Files (*.*)
    // (*.*)" in the form Qt's dialogs read: each pattern as given and in the other case, since names here are
    // case-sensitive and the patterns were not.
    static QString QtFilter(const QString& filter);
    // The name with ".ext" appended when it has no extension of its own.
    static QString WithDefaultExtension(const QString& path, const QString& ext);
    // Texts end lines with "\r" (or "\r\n"); Qt wants "\n".
    static QString MessageText(const QString& text);

private:
    QWidget* parent() const;
    FileDialogOptions withDefaults(const FileDialogOptions& options) const;

    QWidget* parent_ = nullptr;
    QString defaultFilter_;
    QString defaultExt_;
    QString lastFolder_;  // where the next dialog starts when the caller names no folder
};

class QtClipboard final : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

// The main window's status panel: a sunken panel with a text that turns
// into a progress bar while a long operation reports its progress. It also
// shows the busy pointer.
class StatusPanelWidget final : public QFrame, public StatusPanel {
    Q_OBJECT
public:
    explicit StatusPanelWidget(QWidget* parent = nullptr);
    ~StatusPanelWidget() override;

    void setText(const QString& text) override;
    void setBusy(bool busy) override;
    void setProgressVisible(bool visible) override;
    void setProgress(int percent) override;
    // A small modal box with the panel's text and a Cancel button.
    void setCancellable(bool on) override;
    bool cancelRequested() override;

    QString text() const;
    bool progressVisible() const;
    int progress() const;
    // The Cancel box while cancellable work runs, else null.
    QDialog* cancelBox() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void cancelWork();
    // The text, cut to the panel's width.
    void showText();

    QStackedLayout* stack_;
    QLabel* label_;
    QString text_;
    QProgressBar* bar_;
    std::optional<WaitCursor> busy_;
    QDialog* cancelBox_ = nullptr;
    QLabel* cancelText_ = nullptr;
    bool cancelled_ = false;
    std::optional<WaitCursor> cancelCursor_;
};

}  // namespace qv
