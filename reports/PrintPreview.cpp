/*
 * Shows pages on screen by letting the preview view hand its printer to whatever draws them. The
 * view asks for its pages through paintRequested, and paint() then runs the stored picture or,
 * without one, the stored layout. Turning, fitting and zooming work on the pages already recorded,
 * and the view's previewChanged signal leads back to showPage(), which renews the page label.
 */
#include "reports/PrintPreview.h"

#include "program/TitleWidth.h"
#include "reports/QtPrinter.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The accessible name is the caption without its & mark, so "P&revious Page" is read out as
// "Previous Page". The parent owns the button.
QPushButton* Button(QWidget* parent, const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return b;
}

}  // namespace

// The view keeps using the printer it is given, so the printer must outlive the dialog.
PrintPreview::PrintPreview(QPrinter& printer, PrintLayout layout, QWidget* parent)
    : QDialog(parent),
      layout_(std::move(layout)),
      view_(new QPrintPreviewWidget(&printer, this)),
      page_(new QLabel(this)) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    FitTitle(this);
    view_->setObjectName(QStringLiteral("PreviewPages"));
    view_->setAccessibleName(QStringLiteral("Printed pages"));
    // Connected before the dialog is shown, because the view asks for its pages when it first
    // appears.
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &PrintPreview::paint);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PrintPreview::showPage);

    auto* print = Button(this, QStringLiteral("&Print"), QStringLiteral("PreviewPrint"));
    auto* close = Button(this, QStringLiteral("Close"), QStringLiteral("PreviewClose"));
    auto* previous = Button(this, QStringLiteral("P&revious Page"), QStringLiteral("PreviewPrevious"));
    auto* next = Button(this, QStringLiteral("&Next Page"), QStringLiteral("PreviewNext"));
    auto* zoomIn = Button(this, QStringLiteral("Zoom &In"), QStringLiteral("PreviewZoomIn"));
    auto* zoomOut = Button(this, QStringLiteral("Zoom &Out"), QStringLiteral("PreviewZoomOut"));
    auto* fit = Button(this, QStringLiteral("&Whole Page"), QStringLiteral("PreviewFit"));
    auto* facing = Button(this, QStringLiteral("&All Pages"), QStringLiteral("PreviewAll"));
    print->setDefault(true);
    // Setting a button's text also sets its shortcut, from the & letter, so these keys must be set
    // after the captions; a later setText() would replace them.
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    next->setShortcut(QKeySequence(Qt::Key_PageDown));
    page_->setObjectName(QStringLiteral("PreviewPageNumber"));

    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(previous, &QPushButton::clicked, this, [this] {
        // Leaves the view of all pages first, so that the step shows one page. What happens at
        // either end of the printout is left to the view.
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->setCurrentPage(view_->currentPage() - 1);
        showPage();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->setCurrentPage(view_->currentPage() + 1);
        showPage();
    });
    connect(zoomIn, &QPushButton::clicked, this, [this] { view_->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { view_->zoomOut(); });
    connect(fit, &QPushButton::clicked, this, [this] {
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->fitInView();
    });
    connect(facing, &QPushButton::clicked, this,
            [this] { view_->setViewMode(QPrintPreviewWidget::AllPagesView); });

    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {previous, next, zoomIn, zoomOut, fit, facing})
        tools->addWidget(b);
    tools->addWidget(page_);
    tools->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(tools);
    layoutBox->addWidget(view_, 1);
    layoutBox->addLayout(buttons);
    resize(900, 700);
    view_->setFocus();
}

int PrintPreview::pageCount() const {
    return view_->pageCount();
}

// The other constructor builds the whole dialog with an empty layout. The picture is stored only
// after that, which is early enough because nothing is painted before the dialog is shown.
PrintPreview::PrintPreview(QPrinter& printer, std::function<void(QPainter&, const QRectF& page)> picture,
                           QWidget* parent)
    : PrintPreview(printer, PrintLayout{}, parent) {
    picture_ = std::move(picture);
}

void PrintPreview::paint(QPrinter* printer) {
    if (picture_) {
        QPainter painter(printer);
        // Only the size is taken: outside full page mode the painter's origin is already the
        // corner of the printable area, so adding the margins here would shift the picture twice.
        const QRect paint = printer->pageLayout().paintRectPixels(printer->resolution());
        picture_(painter, QRectF(QPointF(0, 0), QSizeF(paint.size())));
        return;
    }
    if (!layout_)
        return;
    PainterTarget target(printer);
    // The progress callback always answers true, so it does not stop the layout; a caller that
    // wants a cancel button wraps the layout with its own, as QtPrinter::preview does.
    layout_(target, [](int) { return true; });
    // endDoc() can leave the painter open for a further job, so the drawing is ended here, before
    // the view takes over the pages.
    target.close();
}

void PrintPreview::showPage() {
    page_->setText(QStringLiteral("Page %1 of %2").arg(view_->currentPage()).arg(view_->pageCount()));
}

}  // namespace qv
