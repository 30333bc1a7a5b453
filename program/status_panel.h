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
};

// The system clipboard's text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

}  // namespace qv
