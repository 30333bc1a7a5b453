#pragma once

#include "shell/MDIMain.h"
#include "support/test_app.h"

#include <QApplication>
#include <QPoint>
#include <QTimer>

#include <functional>

class QAbstractItemView;

namespace qv::test {

// The main window over a test program state, shown on the offscreen screen.
struct UiTestApp {
    UiTestApp();
    ~UiTestApp();

    template <class T>
    T* find(const QString& name) const {
        return main.findChild<T*>(name);
    }

    TestApp app;
    MDIMain main;
};

// A week of the given employees built straight into the tables and the grid,
// as opening a file would show it: employee e works Monday 9:00a-5:30p when
// e is even; nobody is available on Friday.
void BuildWeek(TestApp& app, int employees);
// That week with its employees in the data folder's files, saved and opened
// again through File > Open, as a user finds a week saved before.
void OpenSavedWeek(UiTestApp& ui, int employees);

// Runs answer on the modal dialog of type D once it shows; shown tells
// whether one did.
template <class D>
void WhenModal(bool& shown, std::function<void(D&)> answer) {
    QTimer::singleShot(0, [&shown, answer] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog)
            answer(*dialog);
    });
}

// File > New through its dialog, for the week of Sunday 7/14/96 (a Sunday,
// whatever today is); true when the dialog showed.
bool NewWeekOfJuly14(UiTestApp& ui);

// Clicks the grid cell (row, col) of the schedule window's grid.
void ClickCell(QAbstractItemView* view, int gridRow, int col, bool twice = false);

}  // namespace qv::test
