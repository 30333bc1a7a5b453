/*
 * Turns drawing calls into the records of a Windows metafile held in memory, and can also paint
 * the same chart into a BMP image. Records made by libuemf are gathered in one byte buffer, while
 * a list of slots mirrors the object table that a reader will build from them. Pens, brushes and
 * fonts are compared by a text key with the one in use, so a repeated setting adds no records. A
 * record that could not be made sets a flag, and the final step then returns an empty array. The
 * header's totals depend on the whole buffer, so finishing comes after all drawing.
 */
#include "graphs/WmfCanvas.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QStringEncoder>

#include <uwmf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

// Metafile coordinates are signed 16-bit numbers, so the rounded value is held at the ends of that
// range: 40000.0 becomes 32767, where a bare cast would wrap round to -25536.
std::int16_t Coord(double v) {
    return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

// The alpha of the colour is dropped: a metafile colour has only red, green and blue.
U_COLORREF Colour(const QColor& c) {
    return U_RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                 static_cast<uint8_t>(c.blue()));
}

// Styles without a case here, such as a custom dash pattern, come out as solid lines.
std::uint16_t PenStyle(Qt::PenStyle s) {
    switch (s) {
        case Qt::NoPen:
            return U_PS_NULL;
        case Qt::DashLine:
            return U_PS_DASH;
        case Qt::DotLine:
            return U_PS_DOT;
        case Qt::DashDotLine:
            return U_PS_DASHDOT;
        case Qt::DashDotDotLine:
            return U_PS_DASHDOTDOT;
        default:
            return U_PS_SOLID;
    }
}

// The hatch of a Qt pattern; -1 for a solid fill.
int Hatch(Qt::BrushStyle s) {
    switch (s) {
        case Qt::HorPattern:
            return U_HS_HORIZONTAL;
        case Qt::VerPattern:
            return U_HS_VERTICAL;
        case Qt::FDiagPattern:
            return U_HS_FDIAGONAL;
        case Qt::BDiagPattern:
            return U_HS_BDIAGONAL;
        case Qt::CrossPattern:
            return U_HS_CROSS;
        case Qt::DiagCrossPattern:
            return U_HS_DIAGCROSS;
        default:
            return -1;
    }
}

// Metafile texts are in the font's character set, Windows-1252 here.
QByteArray Ansi(const QString& text) {
    // The conversion runs when the result is stored in the QByteArray, so hasError can only be
    // asked after that. If the encoder is missing or a character does not fit, the whole text goes
    // through Latin-1 instead, which replaces what it cannot hold.
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Default);
    if (encoder.isValid()) {
        QByteArray bytes = encoder.encode(text);
        if (!encoder.hasError())
            return bytes;
    }
    return text.toLatin1();
}

// A record starts with its own size, a 32-bit count of 16-bit words, so a count of 5 means 10
// bytes. The copy avoids reading a 32-bit number straight out of a char buffer.
std::uint32_t RecordBytes(const char* record) {
    std::uint32_t words = 0;
    std::memcpy(&words, record, 4);
    return words * 2;
}

}  // namespace

// These settings come before any drawing, as a reader plays the records in order. The window
// extent equals the chart size, which makes one unit one chart pixel. Opaque mode with a white
// background fills the gaps of hatches and patterned lines with white; the text methods switch it
// off for one record and then restore it.
WmfCanvas::WmfCanvas(QSize size) : size_(size), qfont_(ChartFont(12, false)) {
    append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{Coord(size.width()), Coord(size.height())}));
    append(U_WMRSETBKMODE_set(U_OPAQUE));
    append(U_WMRSETBKCOLOR_set(U_RGB(255, 255, 255)));
    append(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
    append(U_WMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT));
}

WmfCanvas::~WmfCanvas() = default;

// Takes ownership of the record: it is copied into the body and freed here, so callers must not
// use it afterwards. A null record only sets failed_; later records are still added, and finish
// then discards them all.
void WmfCanvas::append(char* record) {
    if (!record) {
        failed_ = true;
        return;
    }
    const std::uint32_t bytes = RecordBytes(record);
    body_.append(record, static_cast<qsizetype>(bytes));
    largest_ = std::max(largest_, bytes);
    std::free(record);
}

// A new object takes the lowest free slot of the object table, as a reader
// of the file will assign it.
int WmfCanvas::create(char* record) {
    append(record);
    // The list grows only when no slot is free and never shrinks, so its size is the largest
    // number of objects alive at one time. That is the object count finish puts into the header.
    auto free = std::find(slots_.begin(), slots_.end(), false);
    if (free == slots_.end()) {
        slots_.push_back(true);
        return static_cast<int>(slots_.size()) - 1;
    }
    *free = true;
    return static_cast<int>(free - slots_.begin());
}

// The new object is made and selected before the old one is deleted, because an object still
// selected must not be deleted. The new one therefore never gets the slot of the one it replaces.
// With pen 0, brush 1 and font 2, the next pen takes slot 3 and frees 0, and a font change after
// that takes slot 0 and frees 2.
void WmfCanvas::replace(int& current, char* record) {
    const int slot = create(record);
    append(U_WMRSELECTOBJECT_set(static_cast<uint16_t>(slot)));
    if (current >= 0) {
        append(U_WMRDELETEOBJECT_set(static_cast<uint16_t>(current)));
        slots_[static_cast<size_t>(current)] = false;
    }
    current = slot;
}

void WmfCanvas::setPen(const QColor& color, double width, Qt::PenStyle style) {
    const std::uint16_t s = PenStyle(style);
    // Patterned lines are drawn only one unit wide by most readers.
    const auto w = static_cast<std::uint16_t>(s == U_PS_SOLID ? std::max(1L, std::lround(width)) : 1);
    // The key holds the width after rounding, so solid lines of width 0.8 and 1.2 in one colour
    // share the same pen.
    const QString key = QStringLiteral("%1/%2/%3").arg(s).arg(w).arg(color.rgb());
    if (key == penKey_)
        return;
    penKey_ = key;
    replace(pen_, U_WMRCREATEPENINDIRECT_set(U_PEN_set(s, w, Colour(color))));
}

void WmfCanvas::setBrush(const QColor& color, Qt::BrushStyle style) {
    const int hatch = Hatch(style);
    // NoBrush has to be tested first: Hatch gives -1 for it just as for a solid fill. Patterns
    // without a hatch of their own also end up solid.
    const std::uint16_t kind = style == Qt::NoBrush ? U_BS_NULL : hatch >= 0 ? U_BS_HATCHED : U_BS_SOLID;
    const QString key = QStringLiteral("%1/%2/%3").arg(kind).arg(hatch).arg(color.rgb());
    if (key == brushKey_)
        return;
    brushKey_ = key;
    // A fill without a hatch has -1 here, which is raised to 0 because the field is unsigned and
    // would otherwise hold 65535.
    replace(brush_, U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(
                        kind, Colour(color), static_cast<std::uint16_t>(std::max(0, hatch)))));
}

void WmfCanvas::points(const QPolygonF& pts, bool closed) {
    std::vector<U_POINT16> out;
    out.reserve(static_cast<size_t>(pts.size()));
    for (const QPointF& p : pts) {
        const U_POINT16 q{Coord(p.x()), Coord(p.y())};
        // Points that round onto the last one add nothing but bytes.
        if (!out.empty() && out.back().x == q.x && out.back().y == q.y)
            continue;
        out.push_back(q);
    }
    // Duplicates are already gone, so a shape that rounds to a single position is left out
    // entirely.
    if (out.size() < 2)
        return;
    for (size_t from = 0; from < out.size(); from += 8000) {
        const size_t n = std::min<size_t>(8000, out.size() - from);
        append(closed ? U_WMRPOLYGON_set(static_cast<uint16_t>(n), out.data() + from)
                      : U_WMRPOLYLINE_set(static_cast<uint16_t>(n), out.data() + from));
        if (closed)
            break;  // the chart's shapes are far below the record limit
    }
}

void WmfCanvas::polygon(const QPolygonF& pts) {
    points(pts, true);
}

void WmfCanvas::polyline(const QPolygonF& pts) {
    points(pts, false);
}

// The font kept here serves both purposes: textSize measures with it and selectFont takes the size
// for the metafile font from it. Set the font before measuring, or the size belongs to the
// previous one.
void WmfCanvas::setFont(double pixelHeight, bool bold) {
    qfont_ = ChartFont(pixelHeight, bold);
    bold_ = bold;
    selectFont(0);
}

void WmfCanvas::selectFont(int escapement) {
    // The angle is part of the font object in a metafile, so going from level to upright text
    // needs a new font even when size and weight stay the same.
    const QString key = QStringLiteral("%1/%2/%3").arg(qfont_.pixelSize()).arg(bold_).arg(escapement);
    if (key == fontKey_)
        return;
    fontKey_ = key;
    char face[] = "Arial";
    // A negative height asks for the height of the characters themselves, without the internal
    // leading a positive one would include; this matches a pixel size, so 12 pixels becomes -12.
    U_FONT* font = U_FONT_set(static_cast<int16_t>(-qfont_.pixelSize()), 0, static_cast<int16_t>(escapement),
                              static_cast<int16_t>(escapement), bold_ ? U_FW_BOLD : U_FW_NORMAL, 0, 0, 0,
                              U_ANSI_CHARSET, 0, 0, U_DEFAULT_QUALITY, U_VARIABLE_PITCH | U_FF_SWISS, face);
    if (!font) {
        failed_ = true;
        return;
    }
    // The description must live until the record is made from it. It is a separate allocation that
    // replace does not free, hence the free below.
    replace(font_, U_WMRCREATEFONTINDIRECT_set(font));
    std::free(font);
}

void WmfCanvas::setTextColor(const QColor& color) {
    // textColor_ starts as an invalid colour, so the first valid one, even black, counts as a
    // change and is written.
    if (color == textColor_)
        return;
    textColor_ = color;
    append(U_WMRSETTEXTCOLOR_set(Colour(color)));
}

QSizeF WmfCanvas::textSize(const QString& text) const {
    const QFontMetricsF fm(qfont_);
    return {fm.horizontalAdvance(text), fm.height()};
}

// The level font is selected again on each call, since a textUp before it may have left the turned
// one selected.
void WmfCanvas::text(const QPointF& topLeft, const QString& text) {
    QByteArray bytes = Ansi(text);
    if (bytes.isEmpty())
        return;
    // Text goes on the chart without a box of background colour behind it.
    selectFont(0);
    append(U_WMRSETBKMODE_set(U_TRANSPARENT));
    append(U_WMRTEXTOUT_set(U_POINT16{Coord(topLeft.x()), Coord(topLeft.y())}, bytes.data()));
    append(U_WMRSETBKMODE_set(U_OPAQUE));
}

void WmfCanvas::textUp(const QPointF& bottomLeft, const QString& text) {
    QByteArray bytes = Ansi(text);
    if (bytes.isEmpty())
        return;
    // The reference point is the text's own top left, which a quarter turn
    // to the left brings to the bottom left of the box it takes.
    selectFont(900);
    append(U_WMRSETBKMODE_set(U_TRANSPARENT));
    append(U_WMRTEXTOUT_set(U_POINT16{Coord(bottomLeft.x()), Coord(bottomLeft.y())}, bytes.data()));
    append(U_WMRSETBKMODE_set(U_OPAQUE));
}

QByteArray WmfCanvas::finish() {
    // The physical size follows from 96 pixels to the inch: a chart of 480 by 288 pixels is 5 by 3
    // inches.
    U_PAIRF* inches =
        U_PAIRF_set(static_cast<float>(size_.width() / 96.0), static_cast<float>(size_.height() / 96.0));
    char* header = inches ? U_WMRHEADER_set(inches, 96) : nullptr;
    std::free(inches);
    char* eof = U_WMREOF_set();
    // Either pointer may be null here, which free accepts, so one branch serves all the failures.
    if (!header || !eof || failed_) {
        std::free(header);
        std::free(eof);
        return {};
    }
    QByteArray file(header, U_SIZE_WMRPLACEABLE + U_SIZE_WMRHEADER);
    std::free(header);
    file += body_;
    // The end record does not pass through append, so its size is missing from largest_ and is
    // compared separately below.
    const std::uint32_t eofBytes = RecordBytes(eof);
    file.append(eof, static_cast<qsizetype>(eofBytes));
    std::free(eof);
    // The header's totals, known only now: words in the file after the
    // placeable header, the largest record's words and the object count.
    char* h = file.data() + U_SIZE_WMRPLACEABLE;
    // Sizes are counted in 16-bit words: a header of 18 bytes, a body of 1000 and an end record of
    // 6 make 1024 bytes, or 512 words. From here on nothing may be added to the file, as h points
    // into its buffer.
    const std::uint32_t words = static_cast<std::uint32_t>(file.size() - U_SIZE_WMRPLACEABLE) / 2;
    std::memcpy(h + offsetof(U_WMRHEADER, Sizew), &words, 4);
    const std::uint16_t objects = static_cast<std::uint16_t>(std::max<size_t>(1, slots_.size()));
    std::memcpy(h + offsetof(U_WMRHEADER, nObjects), &objects, 2);
    const std::uint32_t maxWords = std::max(largest_, eofBytes) / 2;
    std::memcpy(h + offsetof(U_WMRHEADER, maxSize), &maxWords, 4);
    return file;
}

QByteArray ChartMetafile(const ChartData& data, const ChartLook& look, QSize size) {
    WmfCanvas canvas(size);
    DrawChart(canvas, QRectF(QPointF(0, 0), QSizeF(size)), data, look);
    return canvas.finish();
}

QByteArray ChartBitmap(const ChartData& data, const ChartLook& look, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before painting.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded, so the painting is
        // complete by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PainterCanvas canvas(painter);
        DrawChart(canvas, QRectF(image.rect()), data, look);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named outright because a buffer has no file name to take it from.
    QImageWriter writer(&buffer, "BMP");
    // Failure gives an empty array, the same signal as from ChartMetafile. An empty size ends here
    // too, as the writer refuses a null image.
    if (!writer.write(image))
        return {};
    return bytes;
}

}  // namespace qv
