/*
 * Draws the progress bar and the two modeless windows of an installation. StatusDlg passes
 * progress on to its ProgressBox, which paints itself anew on each change. Changed file names and
 * progress are repainted directly instead of waiting for the event loop, since the caller is busy
 * copying.
 */
#include "setup/StatusDlg.h"

#include "program/TitleWidth.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

ProgressBox::ProgressBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture2"));
    setMinimumSize(360, 24);
    setAccessibleName(QStringLiteral("Progress"));
}

void ProgressBox::setProgress(int percent, double share) {
    percent_ = percent;
    // Only the share is clamped, as it sets the width of the bar; the percentage is just text and
    // is shown as given.
    share_ = std::clamp(share, 0.0, 1.0);
    setAccessibleDescription(QString::number(percent) + u'%');
    repaint();
}

void ProgressBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A share of 0.25 in a box 360 wide fills 90 pixels.
    painter.fillRect(QRect(0, 0, static_cast<int>(width() * share_), height()), QColor(0x80, 0, 0));
    const QString text = QString::number(percent_) + u'%';
    const QSize size = painter.fontMetrics().size(Qt::TextSingleLine, text);
    // From one half on the bar reaches under the centred number, so the text turns white to stay
    // readable on the red.
    painter.setPen(share_ >= 0.5 ? Qt::white : Qt::black);
    // drawText takes the baseline, not the top of the text, hence the ascent added to the centred
    // top.
    painter.drawText(
        QPoint((width() - size.width()) / 2, (height() - size.height()) / 2 + painter.fontMetrics().ascent()),
        text);
    painter.setPen(Qt::black);
    // An outline drawn with a one pixel pen reaches one pixel past its rectangle; without the -1
    // the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

StatusDlg::StatusDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StatusDlg"));
    FitTitle(this);
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    // Paths can be long, so they wrap, and they can be selected with the mouse for copying.
    for (QLabel* label : {label1_, label2_}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
    }
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("total"));
    // Never added to the layout: it only keeps the text given to setTotal.
    total_->hide();
    picture2_ = new ProgressBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    layout->addWidget(label2_);
    layout->addWidget(picture2_);
    setMinimumWidth(420);
}

void StatusDlg::setTotal(const QString& total) {
    total_->setText(total);
}

void StatusDlg::setFiles(const QString& source, const QString& destination) {
    // The texts put a line feed and a carriage return after the caption.
    label1_->setText(QString(source).remove(u'\r'));
    // remove changes a string in place, so it works on a copy and the caller's text stays whole.
    // The line feed remains and breaks the line after the caption.
    label2_->setText(QString(destination).remove(u'\r'));
    label1_->repaint();
    label2_->repaint();
}

void StatusDlg::setProgress(int percent, double share) {
    picture2_->setProgress(percent, share);
}

messageDlg::messageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("messageDlg"));
    FitTitle(this);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label"));
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    setMinimumWidth(320);
}

void messageDlg::setText(const QString& text) {
    label_->setText(text);
}

}  // namespace qv
