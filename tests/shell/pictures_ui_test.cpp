#include "shell/MDIMain.h"
#include "shell/OpenScrn.h"
#include "shell/Resources.h"
#include "shell/menu_table.h"
#include "support/UiTestApp.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace qv {
namespace {

QImage Normalized(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Pixels where the two pictures differ by more than a rounding step.
int DifferentPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2)
                ++count;
        }
    }
    return count;
}

// The pictures rendered at build time stand in for the SVGs at scale 1: a
// window must still show what the SVG draws, in every state, and a picture
// missing from the program (its resources not registered) would leave a
// blank splash and a window without an icon.
TEST(PicturesUi, TheWindowIconHoldsEverySizeTheWindowSystemTakesAsTheSvgDrawsIt) {
    const QIcon icon = ProgramIcon();
    const QIcon svg(QStringLiteral(":/icons/quorvant.svg"));
    QList<QSize> sizes;
    for (const int size : kProgramIconSizes)
        sizes << QSize(size, size);
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        const QImage shown = Normalized(icon.pixmap(size).toImage());
        const QImage drawn = Normalized(svg.pixmap(size).toImage());
        ASSERT_EQ(shown.size(), size);
        EXPECT_EQ(DifferentPixels(shown, drawn), 0) << size.width();
    }
}

TEST(PicturesUi, ToolbarIconsAreTheRenderedPicturesAndDrawAsTheirSvgsEnabledOrNot) {
    test::UiTestApp ui;
    const auto& defs = ToolButtons();
    for (size_t i = 0; i < defs.size(); ++i) {
        const auto* button = ui.find<QAbstractButton>(QStringLiteral("GroupPush3D1_%1").arg(i));
        ASSERT_NE(button, nullptr) << i;
        // The tests' font gives the usual size, which the build rendered.
        ASSERT_EQ(button->iconSize(), QSize(kToolbarIconSize, kToolbarIconSize));
        EXPECT_EQ(button->icon().availableSizes(), QList<QSize>{button->iconSize()}) << i;
        const QIcon svg(QStringLiteral(":/icons/%1.svg").arg(defs[i].icon));
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage shown = Normalized(button->icon().pixmap(button->iconSize(), mode).toImage());
            const QImage drawn = Normalized(svg.pixmap(button->iconSize(), mode).toImage());
            ASSERT_EQ(shown.size(), drawn.size()) << i;
            EXPECT_EQ(DifferentPixels(shown, drawn), 0) << i << " mode " << mode;
        }
    }
}

TEST(PicturesUi, TheSplashShowsTheTitlePictureAsItsSvgDrawsIt) {
    OpenScrn splash;
    const QImage shown = Normalized(splash.grab().toImage());
    QImage drawn(shown.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    QSvgRenderer(QStringLiteral(":/icons/title.svg")).render(&painter, drawn.rect());
    painter.end();
    ASSERT_EQ(shown.size(), QSize(482, 242));
    // Text may be antialiased a shade apart; a missing or shifted picture
    // differs nearly everywhere.
    EXPECT_LT(DifferentPixels(shown, drawn), shown.width() * shown.height() / 100);
}

}  // namespace
}  // namespace qv
