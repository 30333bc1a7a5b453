/*
 * Writes a chart to a file, as a PDF through the printer or as picture bytes built in memory and
 * then saved in one step. A graph asked for by kind is first turned into chart data, then takes
 * the same path as a ready chart. The functions leave here bundled in a CommandDrawing, and
 * failures come back in the Status.
 */
#include "shell/CommandDrawing.h"

#include "graphs/ChartCanvas.h"
#include "graphs/WmfCanvas.h"
#include "graphs/graph_data.h"
#include "model/regional.h"
#include "model/save_file.h"
#include "model/tables.h"
#include "reports/QtPrinter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace qv {

namespace {

// The graph window's chart at its first size, in pixels.
constexpr QSize kGraphSize{640, 480};

// The format decides, not the path's extension: anything but an exact "pdf", "wmf" or "png" is
// saved as a BMP.
Status SaveChart(const ChartData& data, const Tables& t, const Regional& regional, int chartType,
                 const QString& format, const QString& path) {
    ChartLook look;
    look.chartType = chartType;
    look.decimalPoint = regional.numberLocale().decimalPoint();
    if (format == QLatin1String("pdf")) {
        // As the graph window prints it, in its print type.
        look.mono = t.GraphPrintType == 0;
        QtPrinter printer(nullptr);
        printer.printToPdfUnattended(path);
        return printer.printPicture(
            [&](QPainter& painter, const QRectF& page) {
                DrawChartPage(painter, page, kGraphSize, data, look);
            },
            1, QStringLiteral("the graph"));
    }
    QByteArray bytes;
    if (format == QLatin1String("wmf")) {
        bytes = ChartMetafile(data, look, kGraphSize);
    } else {
        bytes = ChartBitmap(data, look, kGraphSize);
        if (format == QLatin1String("png")) {
            QImage image;
            image.loadFromData(bytes, "BMP");
            QBuffer png(&bytes);
            // The buffer writes into the same array, so the BMP is decoded first and cleared here;
            // otherwise its tail could remain behind a shorter PNG.
            bytes.clear();
            png.open(QIODevice::WriteOnly);
            if (image.isNull() || !image.save(&png, "PNG"))
                return Error{QStringLiteral("Cannot draw the graph as a PNG image"), {}};
        }
    }
    // An empty drawing is an error, so nothing is written to the path.
    if (bytes.isEmpty())
        return Error{QStringLiteral("Cannot draw the graph"), {}};
    return SaveWholeFile(path, bytes);
}

Status SaveGraph(const Tables& t, const Regional& regional, int kind, int chartType, const QString& format,
                 const QString& path) {
    return SaveChart(BuildGraph(t, kind), t, regional, chartType, format, path);
}

}  // namespace

CommandDrawing QtCommandDrawing() {
    CommandDrawing drawing;
    // Each call makes a new printer, already aimed at its file and owned by the caller.
    drawing.pdfPrinter = [](const QString& pdf) -> std::unique_ptr<Printer> {
        auto printer = std::make_unique<QtPrinter>(nullptr);
        printer->printToPdfUnattended(pdf);
        return printer;
    };
    drawing.saveGraph = SaveGraph;
    drawing.saveChart = SaveChart;
    return drawing;
}

}  // namespace qv
