#pragma once

#include <QGuiApplication>
#include <QIcon>
#include <QSize>
#include <QtGlobal>

// The pictures are compiled into the UI library, a static library: they are
// linked in only when someone asks for them.
inline void InitQuorvantResources() {
    Q_INIT_RESOURCE(quorvant);
    Q_INIT_RESOURCE(pictures);
}

// The sizes the build renders the window icon at (resources/render_pictures.cpp).
inline constexpr int kProgramIconSizes[] = {16, 32, 64, 128};

// The program's window icon. On a screen of scale 1 it comes from the PNGs
// rendered at build time: the window system takes every size of a window's
// icon as the window is made, and drawing them from the SVG cost each window
// several milliseconds at start. Larger scales draw the SVG for its detail.
inline QIcon ProgramIcon() {
    InitQuorvantResources();
    if (QGuiApplication::instance() && qGuiApp->devicePixelRatio() > 1.0)
        return QIcon(QStringLiteral(":/icons/quorvant.svg"));
    QIcon icon;
    for (const int size : kProgramIconSizes)
        icon.addFile(QStringLiteral(":/pictures/quorvant-%1.png").arg(size), QSize(size, size));
    return icon;
}
