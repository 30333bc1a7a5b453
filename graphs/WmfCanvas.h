#pragma once

#include "graphs/ChartCanvas.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <vector>

namespace qv {

// Draws into a Windows metafile with a placeable header, one logical unit
// per chart pixel at 96 to the inch. Records are made by libuemf; pens,
// brushes and fonts are only created when they change, so a chart of many
// bars stays small.
class WmfCanvas final : public ChartCanvas {
public:
    explicit WmfCanvas(QSize size);
    ~WmfCanvas() override;
    WmfCanvas(const WmfCanvas&) = delete;
    WmfCanvas& operator=(const WmfCanvas&) = delete;

    void setPen(const QColor& color, double width, Qt::PenStyle style) override;
    void setBrush(const QColor& color, Qt::BrushStyle style) override;
    void polygon(const QPolygonF& points) override;
    void polyline(const QPolygonF& points) override;
    void setFont(double pixelHeight, bool bold) override;
    void setTextColor(const QColor& color) override;
    QSizeF textSize(const QString& text) const override;
    void text(const QPointF& topLeft, const QString& text) override;
    void textUp(const QPointF& bottomLeft, const QString& text) override;

    // The whole file: placeable header, header, records, end record.
    // Empty when libuemf could not make a record.
    QByteArray finish();

private:
    void append(char* record);
    int create(char* record);
    void replace(int& current, char* record);
    void points(const QPolygonF& points, bool closed);
    // The current font, turned by tenths of a degree.
    void selectFont(int escapement);

    QSize size_;
    QByteArray body_;
    std::uint32_t largest_ = 0;
    std::vector<bool> slots_;
    int pen_ = -1;
    int brush_ = -1;
    int font_ = -1;
    QString penKey_;
    QString brushKey_;
    QString fontKey_;
    QFont qfont_;
    bool bold_ = false;
    QColor textColor_;
    bool failed_ = false;
};

// The chart as a metafile and as a bitmap of the given size.
QByteArray ChartMetafile(const ChartData& data, const ChartLook& look, QSize size);
QByteArray ChartBitmap(const ChartData& data, const ChartLook& look, QSize size);

}  // namespace qv
