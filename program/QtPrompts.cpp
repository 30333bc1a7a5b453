/*
 * Carries out the program's prompts, clipboard calls and status panel with Qt widgets. QtPrompts
 * runs each dialog to its end and returns an answer number, a value or nothing on cancel; its file
 * and folder dialogs share lastFolder_, so one starts where the last accepted one ended.
 * StatusPanelWidget keeps the full text in text_ and shows either that, cut to fit, or a progress
 * bar. Long work calls setCancellable(true) and then polls cancelRequested, which runs pending
 * events so that a click on Cancel can arrive.
 */
#include "program/QtPrompts.h"

#include "program/TitleWidth.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

const QString kProgramTitle = QStringLiteral("Quorvant");

// Ties the Qt button that is added to the answer number the caller gets for it.
struct ButtonDef {
    QMessageBox::StandardButton button;
    int answer;
};

// The buttons of each style, in the order the platform numbers them for the
// default-button flags.
std::vector<ButtonDef> ButtonsOf(int style) {
    using B = QMessageBox;
    switch (Msg::Buttons(style)) {
        case Msg::OkCancel:
            return {{B::Ok, Msg::IdOk}, {B::Cancel, Msg::IdCancel}};
        case 2:  // abort, retry, ignore
            return {{B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}};
        case Msg::YesNoCancel:
            return {{B::Yes, Msg::IdYes}, {B::No, Msg::IdNo}, {B::Cancel, Msg::IdCancel}};
        case Msg::YesNo:
            return {{B::Yes, Msg::IdYes}, {B::No, Msg::IdNo}};
        case 5:  // retry, cancel
            return {{B::Retry, 4}, {B::Cancel, Msg::IdCancel}};
        // A button style not listed above gets a lone OK, so a box can always be answered.
        default:
            return {{B::Ok, Msg::IdOk}};
    }
}

QMessageBox::Icon IconOf(int style) {
    switch (Msg::Icon(style)) {
        case Msg::Stop:
            return QMessageBox::Critical;
        case Msg::Question:
            return QMessageBox::Question;
        case Msg::Exclamation:
            return QMessageBox::Warning;
        case Msg::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

void QtPrompts::setFileDefaults(const QString& filter, const QString& defaultExt) {
    defaultFilter_ = filter;
    defaultExt_ = defaultExt;
}

// Counts only while no folder is known; once a dialog has been accepted, a call changes nothing.
void QtPrompts::setStartFolder(const QString& folder) {
    if (lastFolder_.isEmpty())
        lastFolder_ = folder;
}

// Asked anew for each dialog, so without a set parent it is the window active at that moment, or
// null if none is.
QWidget* QtPrompts::parent() const {
    return parent_ ? parent_ : QApplication::activeWindow();
}

QString QtPrompts::MessageText(const QString& text) {
    QString out = text;
    // The pairs must go first: "a\r\nb" becomes "a\nb", while replacing the single "\r" first
    // would give "a\n\nb".
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

int QtPrompts::messageBox(const QString& text, int style, const QString& title) {
    QMessageBox box(IconOf(style), title.isEmpty() ? kProgramTitle : title, MessageText(text),
                    QMessageBox::NoButton, parent());
    box.setObjectName(QStringLiteral("MessageBox"));
    // File names and reasons are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // buttons and pushButtons run in step: pushButtons[i] stands for buttons[i].answer, both for
    // the default button and for reading the click.
    const std::vector<ButtonDef> buttons = ButtonsOf(style);
    std::vector<QPushButton*> pushButtons;
    pushButtons.reserve(buttons.size());
    for (const ButtonDef& b : buttons)
        pushButtons.push_back(box.addButton(b.button));
    // A zero-based position in the style's button order. One past the end falls back to the first
    // button: position 2 in a Yes/No box gives Yes.
    const size_t def = static_cast<size_t>(Msg::DefaultButton(style));
    box.setDefaultButton(pushButtons[def < pushButtons.size() ? def : 0]);
    // Escape and the window's close button give Cancel where there is one;
    // a box with a single button gives that button.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].answer == Msg::IdCancel || buttons.size() == 1)
            box.setEscapeButton(pushButtons[i]);
    }
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == pushButtons[i])
            return buttons[i].answer;
    }
    // Reached when the clicked button is none of those added. A box with several buttons then
    // answers IdCancel, even if its style has no Cancel button.
    return buttons.size() == 1 ? buttons[0].answer : Msg::IdCancel;
}

QString QtPrompts::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // The parts alternate between text and patterns. A last text without patterns is left out, and
    // an empty filter, which splits into one empty part, gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QStringList each;
        for (const QString& p : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // "*.Sch" gives "*.Sch *.SCH *.sch", while "*.*" is the same in all three forms and is
            // listed once.
            for (const QString& variant : {p, p.toUpper(), p.toLower()}) {
                if (!each.contains(variant))
                    each << variant;
            }
        }
        // Both values go in with one arg call, so a "%2" within the text is not taken for a
        // placeholder.
        out << QStringLiteral("%1 (%2)").arg(parts[i], each.join(QLatin1Char(' ')));
    }
    return out.join(QLatin1String(";;"));
}

// Only what follows the last dot counts as an extension. With "sch", "week" and "week." both
// become "week.sch", but "week.1" stays as it is.
QString QtPrompts::WithDefaultExtension(const QString& path, const QString& ext) {
    if (path.isEmpty() || ext.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    if (path.endsWith(QLatin1Char('.')))
        return path + ext;
    return path + QLatin1Char('.') + ext;
}

// Filter and extension are filled in separately, so a caller who gives only a filter still gets
// defaultExt_. The folder is settled by the dialogs themselves.
FileDialogOptions QtPrompts::withDefaults(const FileDialogOptions& options) const {
    FileDialogOptions o = options;
    if (o.filter.isEmpty())
        o.filter = defaultFilter_;
    if (o.defaultExt.isEmpty())
        o.defaultExt = defaultExt_;
    return o;
}

std::optional<QString> QtPrompts::openFile(const FileDialogOptions& options) {
    const FileDialogOptions o = withDefaults(options);
    QFileDialog dialog(parent(), o.title, o.folder.isEmpty() ? lastFolder_ : o.folder, QtFilter(o.filter));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(o.defaultExt);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Remembered only after an accepted dialog, even when the caller had named the starting
    // folder; a cancelled one leaves lastFolder_ alone.
    lastFolder_ = dialog.directory().absolutePath();
    return dialog.selectedFiles().front();
}

std::optional<QString> QtPrompts::saveFile(const FileDialogOptions& options) {
    const FileDialogOptions o = withDefaults(options);
    QFileDialog dialog(parent(), o.title, o.folder.isEmpty() ? lastFolder_ : o.folder, QtFilter(o.filter));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks about an existing file itself, after the extension is on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    lastFolder_ = dialog.directory().absolutePath();
    // The dialog gets no default suffix; the extension goes on here, so the returned path can
    // differ from the name typed.
    return WithDefaultExtension(dialog.selectedFiles().front(), o.defaultExt);
}

std::optional<QString> QtPrompts::chooseFolder(const FileDialogOptions& options) {
    QFileDialog dialog(parent(), options.title, options.folder.isEmpty() ? lastFolder_ : options.folder);
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The chosen folder itself, not the one it was listed in, is where the next dialog starts.
    lastFolder_ = dialog.selectedFiles().front();
    return dialog.selectedFiles().front();
}

// Only the number of copies is handed back; the other settings end with the local printer object.
std::optional<int> QtPrompts::printDialog() {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent());
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.copyCount();
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

StatusPanelWidget::StatusPanelWidget(QWidget* parent)
    : QFrame(parent),
      stack_(new QStackedLayout(this)),
      label_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("Panel3D2"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    stack_->setContentsMargins(6, 1, 6, 1);
    label_->setObjectName(QStringLiteral("Panel3D2Text"));
    label_->setTextFormat(Qt::PlainText);
    // The text never asks for more width than the window has: what does not
    // fit ends in an ellipsis, and the whole text is the tool tip.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label_->setMinimumWidth(1);
    text_ = QStringLiteral("Ready");
    // The panel has no final width yet; resizeEvent cuts the text anew once it has.
    showText();
    bar_->setObjectName(QStringLiteral("Panel3D2Progress"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(true);
    // The first widget added is the current one, so the panel starts with its text.
    stack_->addWidget(label_);
    stack_->addWidget(bar_);
}

StatusPanelWidget::~StatusPanelWidget() {
    setBusy(false);
}

void StatusPanelWidget::setText(const QString& text) {
    text_ = text;
    showText();
}

// Cuts from text_, never from the label's own text, so words come back when the panel widens. The
// tool tip is set only when something was cut, while the accessible name is the whole text.
void StatusPanelWidget::showText() {
    const QString shown =
        label_->fontMetrics().elidedText(text_, Qt::ElideRight, std::max(1, label_->contentsRect().width()));
    label_->setText(shown);
    label_->setToolTip(shown == text_ ? QString() : text_);
    label_->setAccessibleName(text_);
}

void StatusPanelWidget::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    showText();
}

// Calls are not counted: after two with true, a single false takes the busy pointer away.
void StatusPanelWidget::setBusy(bool busy) {
    if (!busy)
        busy_.reset();
    else if (!busy_)
        busy_.emplace();
}

// The bar restarts at 0, so it does not show the last operation's value. Text set while it is
// visible is kept and appears when the label returns.
void StatusPanelWidget::setProgressVisible(bool visible) {
    if (visible)
        bar_->setValue(0);
    stack_->setCurrentWidget(visible ? static_cast<QWidget*>(bar_) : label_);
}

void StatusPanelWidget::setProgress(int percent) {
    // QProgressBar ignores a value outside its range: 104 would leave the bar where it was, but
    // clamped it shows 100.
    bar_->setValue(std::clamp(percent, 0, 100));
}

// The box is built on first use, then only hidden and shown again. Turning it off leaves
// cancelled_ as it is, so a cancel can still be read until the next start clears it.
void StatusPanelWidget::setCancellable(bool on) {
    if (!on) {
        if (cancelBox_)
            cancelBox_->hide();
        // Override pointers form a stack and a restore removes the newest, so end cancellable work
        // before calling setBusy(false).
        cancelCursor_.reset();
        return;
    }
    cancelled_ = false;
    if (!cancelBox_) {
        cancelBox_ = new QDialog(window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        cancelBox_->setObjectName(QStringLiteral("WorkCancel"));
        cancelBox_->setWindowTitle(kProgramTitle);
        FitTitle(cancelBox_);
        // cancelRequested runs events in the middle of the work; being modal, the box keeps the
        // user from starting something else in another window meanwhile.
        cancelBox_->setWindowModality(Qt::ApplicationModal);
        cancelBox_->setMinimumWidth(cancelBox_->fontMetrics().averageCharWidth() * 36);
        auto* layout = new QVBoxLayout(cancelBox_);
        cancelText_ = new QLabel(cancelBox_);
        cancelText_->setObjectName(QStringLiteral("WorkCancelText"));
        cancelText_->setTextFormat(Qt::PlainText);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), cancelBox_);
        cancel->setObjectName(QStringLiteral("Command1_1"));
        cancel->setDefault(true);
        cancel->setAccessibleName(QStringLiteral("Cancel"));
        layout->addWidget(cancelText_);
        layout->addWidget(cancel, 0, Qt::AlignCenter);
        connect(cancel, &QPushButton::clicked, cancelBox_, &QDialog::reject);
        // Esc and the button both end in rejected.
        connect(cancelBox_, &QDialog::rejected, this, &StatusPanelWidget::cancelWork);
    }
    // Replaces the "Cancelling..." left by an earlier cancel. It is a copy: a later setText does
    // not reach the box.
    cancelText_->setText(text_);
    // The busy pointer stays, with an arrow that shows Cancel can be clicked.
    if (!cancelCursor_)
        cancelCursor_.emplace(Qt::BusyCursor);
    // show returns at once, where exec would hold up the work until the box closed.
    cancelBox_->show();
}

// Handles waiting events for up to about 20 ms. The work must call this regularly, for clicks and
// repaints wait until it does, and must expect other handlers to run inside the call.
bool StatusPanelWidget::cancelRequested() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cancelled_;
}

// The box outlives the work it was shown for, so its visibility, not the pointer, tells whether it
// is in use.
QDialog* StatusPanelWidget::cancelBox() const {
    return cancelBox_ && cancelBox_->isVisible() ? cancelBox_ : nullptr;
}

// Stops nothing by itself; the work ends when it next polls cancelRequested and heeds the answer.
void StatusPanelWidget::cancelWork() {
    cancelled_ = true;
    cancelText_->setText(QStringLiteral("Cancelling..."));
}

QString StatusPanelWidget::text() const {
    return text_;
}

bool StatusPanelWidget::progressVisible() const {
    return stack_->currentWidget() == bar_;
}

int StatusPanelWidget::progress() const {
    return bar_->value();
}

}  // namespace qv
