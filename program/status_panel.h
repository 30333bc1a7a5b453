#pragma once

#include <QString>

namespace qv {

// The main window's status panel, which doubles as a progress bar, and the
// busy pointer that long operations show.
class StatusPanel {
public:
    virtual ~StatusPanel() = default;
    virtual void setText(const QString& text) = 0;
    virtual void setBusy(bool busy) = 0;
    // Switches the panel between text and a progress bar.
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setProgress(int percent) = 0;
    // Long work that the user may stop: while on, a Cancel is offered and
    // the rest of the program takes no input.
    virtual void setCancellable(bool /*on*/) {}
    // Lets the screen follow long work; true once the user chose Cancel.
    virtual bool cancelRequested() { return false; }
};

// The busy pointer of a panel or screen for as long as it lives; the core's
// one way to show that work is under way.
template <class Screen>
class [[nodiscard]] BusyPointer {
public:
    explicit BusyPointer(Screen& screen) : screen_(screen) { screen_.setBusy(true); }
    ~BusyPointer() { screen_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Screen& screen_;
};

// The system clipboard's text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

}  // namespace qv
