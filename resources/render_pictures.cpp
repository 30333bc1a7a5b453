// Renders the program's window icon and title picture from their vector
// forms into PNG files at the sizes a screen of scale 1 shows them, for the
// build to compile in: drawn from SVG at start, they cost the first window
// several milliseconds that a decoded PNG does not.
//
//   render_pictures ICON.svg TITLE.svg OUTPUT_DIR
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// The sizes the X11 window system takes a scalable window icon at.
constexpr int kIconSizes[] = {16, 32, 64, 128};

bool Save(const QImage& image, const QString& path) {
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "render_pictures: %s could not be written\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Build machines have no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: render_pictures ICON.svg TITLE.svg OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(args[3]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_pictures: %s could not be made\n", qPrintable(args[3]));
        return 1;
    }
    // The icon as its engine draws it at each size, so the pictures are those
    // the window system got before.
    const QIcon icon(args[1]);
    for (const int size : kIconSizes) {
        if (!Save(icon.pixmap(QSize(size, size)).toImage(),
                  out.filePath(QStringLiteral("quorvant-%1.png").arg(size))))
            return 1;
    }
    QSvgRenderer title(args[2]);
    if (!title.isValid()) {
        std::fprintf(stderr, "render_pictures: %s is no picture\n", qPrintable(args[2]));
        return 1;
    }
    QImage picture(title.defaultSize(), QImage::Format_RGB32);
    QPainter painter(&picture);
    title.render(&painter, picture.rect());
    painter.end();
    return Save(picture, out.filePath(QStringLiteral("title.png"))) ? 0 : 1;
}
