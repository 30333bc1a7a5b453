#include "program/TitleWidth.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QScreen>

#include <algorithm>

namespace qv {

namespace {

// The window menu icon on the left and up to three buttons on the right,
// which window managers draw even for dialogs that ask for none.
constexpr int kFrameRoom = 120;

// The width a window needs for caption in its title bar.
int TitleWidth(const QString& caption) {
    // The font Qt itself measures a title bar with (its message boxes do),
    // bold as most window managers draw their titles.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + kFrameRoom;
}

class TitleFit final : public QObject {
public:
    explicit TitleFit(QDialog* dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_) {
            switch (event->type()) {
                // A layout of fixed size, or a setFixedSize after a change of
                // the contents, takes the width back to the contents': widen
                // again after it.
                case QEvent::Show:
                case QEvent::LayoutRequest:
                case QEvent::Resize:
                case QEvent::WindowTitleChange:
                    fit();
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        int need = TitleWidth(dialog_->windowTitle());
        // A caption longer than the screen (a long department name) is cut
        // there, rather than pushing the buttons off the screen.
        if (const QScreen* screen = dialog_->screen())
            need = std::min(need, screen->availableGeometry().width());
        if (dialog_->minimumWidth() >= need && dialog_->width() >= need)
            return;
        dialog_->setMaximumWidth(std::max(dialog_->maximumWidth(), need));
        dialog_->setMinimumWidth(std::max(dialog_->minimumWidth(), need));
        if (dialog_->width() < need)
            dialog_->resize(need, dialog_->height());
    }

    QDialog* dialog_;
};

}  // namespace

void FitTitle(QDialog* dialog) {
    new TitleFit(dialog);
}

}  // namespace qv
