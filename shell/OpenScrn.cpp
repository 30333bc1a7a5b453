#include "shell/OpenScrn.h"

#include "shell/Resources.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace qv {

namespace {
// 7230 x 3630 twips, placed at 2085, 1815 twips (15 twips a pixel).
constexpr int kWidth = 482;
constexpr int kHeight = 242;
constexpr int kLeft = 139;
constexpr int kTop = 121;
}  // namespace

OpenScrn::OpenScrn(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    InitQuorvantResources();
    setObjectName(QStringLiteral("OpenScrn"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft() + QPoint(kLeft, kTop));
}

void OpenScrn::paintEvent(QPaintEvent*) {
    // Picture1: the title picture, drawn from its vector form at any scale.
    QPainter p(this);
    QSvgRenderer title(QStringLiteral(":/icons/title.svg"));
    title.render(&p, rect());
}

}  // namespace qv
