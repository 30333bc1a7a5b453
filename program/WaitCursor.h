#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace qv {

// The busy pointer over the whole program for as long as it lives, the
// windows' one way to show that work is under way.
class WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(shape); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace qv
