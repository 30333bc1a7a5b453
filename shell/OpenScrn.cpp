#include "shell/OpenScrn.h"

#include "shell/Resources.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

namespace qv {

namespace {

// 7230 x 3630 twips, placed at 2085, 1815 twips (15 twips a pixel).
constexpr int kWidth = 482;
constexpr int kHeight = 242;
constexpr int kLeft = 139;
constexpr int kTop = 121;

// The title picture, drawn from its vector form at the screen's scale.
class TitlePicture final : public QWidget {
public:
    explicit TitlePicture(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The picture the build rendered from the same SVG: drawing the SVG's
        // gradient and large text took the splash several milliseconds.
        if (const QImage rendered = RenderedPicture(QStringLiteral("title"), size()); !rendered.isNull()) {
            p.drawImage(0, 0, rendered);
            return;
        }
        // Read through Qt's SVG image plugin, so that the program need not
        // link the SVG module for this one picture.
        const qreal scale = devicePixelRatio();
        QImageReader reader(QStringLiteral(":/icons/title.svg"));
        reader.setScaledSize(size() * scale);
        QImage title = reader.read();
        title.setDevicePixelRatio(scale);
        p.drawImage(rect(), title);
    }
};

}  // namespace

OpenScrn::OpenScrn(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    InitQuorvantResources();
    setObjectName(QStringLiteral("OpenScrn"));
    setFixedSize(kWidth, kHeight);
    auto* picture = new TitlePicture(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(rect());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft() + QPoint(kLeft, kTop));
}

}  // namespace qv
