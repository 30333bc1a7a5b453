#pragma once

#include <QWidget>

namespace qv {

// The setup program's main window: a dark blue backdrop over the upper
// 85 % of the screen with the window title drawn on it.
class Setup1 final : public QWidget {
    Q_OBJECT
public:
    explicit Setup1(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qv
