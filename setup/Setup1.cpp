/*
 * Paints the setup's backdrop: the constructor sets colour and size, and paintEvent draws the
 * window title in large white letters, so the title is the only text to change.
 */
#include "setup/Setup1.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace qv {

Setup1::Setup1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Setup1"));
    setWindowTitle(QStringLiteral("Quorvant Setup"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 0x40));
    setPalette(p);
    // Without a screen the window keeps Qt's default geometry. The available area leaves out task
    // bars; 1000 pixels of height give a window of 850.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.x(), area.y(), area.width(), static_cast<int>(area.height() * 0.85));
    }
}

void Setup1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSize(24);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // 24 / 2 + 8 = 20 pixels, taken off on all four sides.
    const int margin = font.pointSize() / 2 + 8;
    painter.drawText(QRect(margin, margin, width() - 2 * margin, height() - 2 * margin),
                     Qt::AlignLeft | Qt::AlignTop, windowTitle());
}

}  // namespace qv
