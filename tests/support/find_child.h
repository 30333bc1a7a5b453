#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace qv::test {

// The control of a dialog by its object name; a missing one fails the test
// by name.
template <class W>
W* Find(QWidget& dialog, const QString& name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

}  // namespace qv::test
