// Renders pictures of the program from their vector forms, at the sizes a
// screen of scale 1 shows them, for the build to compile in: drawing the
// SVGs at start (and decoding PNGs of them) cost the first windows several
// milliseconds. Each picture is written as the bare pixels of a QImage in
// Format_ARGB32_Premultiplied, rows without padding, in this machine's byte
// order, which the program shows without decoding them (shell/Resources.h).
//
//   render_pictures OUTPUT_DIR NAME.svg@SIZE...
//
// SIZE is a pixel size for a square icon, drawn as its icon engine draws it;
// without @SIZE the picture is drawn at the SVG's own size. The output is
// NAME-SIZE.argb, or NAME.argb.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool Fail(const char* what, const QString& name) {
    std::fprintf(stderr, "render_pictures: %s %s\n", qPrintable(name), what);
    return false;
}

bool Render(const QDir& out, const QString& request) {
    const qsizetype at = request.lastIndexOf(u'@');
    const QString svg = at < 0 ? request : request.left(at);
    const QString stem = QFileInfo(svg).completeBaseName();
    QImage image;
    QString name;
    if (at >= 0) {
        bool ok = false;
        const int size = request.mid(at + 1).toInt(&ok);
        if (!ok || size <= 0)
            return Fail("has no pixel size", request);
        image = QIcon(svg).pixmap(QSize(size, size)).toImage();
        name = QStringLiteral("%1-%2.argb").arg(stem).arg(size);
    } else {
        QSvgRenderer renderer(svg);
        if (!renderer.isValid())
            return Fail("is no picture", svg);
        image = QImage(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, image.rect());
        painter.end();
        name = stem + QStringLiteral(".argb");
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return Fail("could not be drawn", request);
    QFile file(out.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return Fail("could not be written", file.fileName());
    for (int y = 0; y < image.height(); ++y) {
        const auto row = reinterpret_cast<const char*>(image.constScanLine(y));
        if (file.write(row, qint64(image.width()) * 4) != qint64(image.width()) * 4)
            return Fail("could not be written", file.fileName());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Build machines have no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: render_pictures OUTPUT_DIR NAME.svg[@SIZE]...\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        Fail("could not be made", args[1]);
        return 1;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (!Render(out, args[i]))
            return 1;
    }
    return 0;
}
