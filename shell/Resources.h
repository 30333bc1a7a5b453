#pragma once

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSize>
#include <QtGlobal>

// The pictures are compiled into the UI library, a static library: they are
// linked in only when someone asks for them.
inline void InitQuorvantResources() {
    Q_INIT_RESOURCE(quorvant);
    Q_INIT_RESOURCE(pictures);
}

// The sizes the build renders the window icon at, those the X11 window system
// takes of every window's icon as the window is made, and the size of the
// toolbar's icons with the usual font (CMakeLists.txt renders them).
inline constexpr int kProgramIconSizes[] = {16, 32, 64, 128};
inline constexpr int kToolbarIconSize = 22;

// A picture the build rendered from the SVG of the same name: its pixels as
// they lie in the program, without decoding. Null on a screen of a larger
// scale, which draws the SVG for its detail, and where none was rendered at
// that size.
inline QImage RenderedPicture(const QString& name, QSize size) {
    InitQuorvantResources();
    if (QGuiApplication::instance() && qGuiApp->devicePixelRatio() > 1.0)
        return {};
    const QResource pixels(QStringLiteral(":/pictures/%1.argb").arg(name));
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != qint64(size.width()) * size.height() * 4)
        return {};
    return QImage(pixels.data(), size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
}

// An icon of :/icons at one pixel size, from its rendered picture when there
// is one.
inline QIcon RenderedIcon(const QString& name, int size) {
    const QImage picture = RenderedPicture(QStringLiteral("%1-%2").arg(name).arg(size), QSize(size, size));
    if (picture.isNull())
        return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
    return QIcon(QPixmap::fromImage(picture));
}

// The program's window icon.
inline QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : kProgramIconSizes) {
        const QImage picture = RenderedPicture(QStringLiteral("quorvant-%1").arg(size), QSize(size, size));
        if (picture.isNull())
            return QIcon(QStringLiteral(":/icons/quorvant.svg"));
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}
