/*
 * Shows a help file in a window, with a topic list and a keyword index beside a browser page, and
 * opens such a window on F1 in a dialog. Each public show call runs load first, which replaces
 * file_ and index_ and refills both lists. List clicks, Enter in the search box and links in the
 * page then all end in display, which renders one topic and records it in current_.
 */
#include "program/HelpViewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace qv {

namespace {
// Holds a topic number in the items of contents_, but a position in index_ in those of keywords_;
// the two must not be mixed.
constexpr int kTopicRole = Qt::UserRole;
}

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window),
      tabs_(new QTabWidget),
      contents_(new QListWidget),
      search_(new QLineEdit),
      keywords_(new QListWidget),
      page_(new QTextBrowser) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Quorvant Help"));
    resize(760, 520);

    contents_->setObjectName(QStringLiteral("HelpContents"));
    search_->setObjectName(QStringLiteral("HelpSearch"));
    search_->setPlaceholderText(QStringLiteral("Type a word to find"));
    search_->setClearButtonEnabled(true);
    keywords_->setObjectName(QStringLiteral("HelpKeywords"));
    page_->setObjectName(QStringLiteral("HelpPage"));
    // Keeps the browser from loading a clicked link as a document; anchorClicked still fires and
    // openLink handles it.
    page_->setOpenLinks(false);

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(search_);
    indexLayout->addWidget(keywords_);
    tabs_->addTab(contents_, QStringLiteral("Contents"));
    tabs_->addTab(indexPage, QStringLiteral("Index"));

    // The widgets made without a parent get one as the tabs, the splitter and the layout take them
    // in, so they are deleted with this window.
    auto* split = new QSplitter;
    split->addWidget(tabs_);
    split->addWidget(page_);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 540});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // Enter activates an item and a click selects it. Where a click also activates, display runs
    // twice for the same topic, which only renders it again.
    connect(contents_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { display(item->data(kTopicRole).toInt()); });
    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { display(item->data(kTopicRole).toInt()); });
    connect(search_, &QLineEdit::textChanged, this, &HelpViewer::fillIndex);
    connect(search_, &QLineEdit::returnPressed, this, &HelpViewer::openIndexEntry);
    connect(keywords_, &QListWidget::itemActivated, this, &HelpViewer::openIndexEntry);
    connect(keywords_, &QListWidget::itemClicked, this, &HelpViewer::openIndexEntry);
    connect(page_, &QTextBrowser::anchorClicked, this, &HelpViewer::openLink);

    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* close = new QShortcut(key, this);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }
}

// A failed read returns before anything is replaced, so a window already open keeps its file,
// lists and page.
bool HelpViewer::load(const QString& path) {
    Result<HelpFile> read = ReadHelpFile(path);
    if (!read) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvant"), read.error().message(),
                        QMessageBox::Ok, parentWidget());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    file_ = std::move(read).value();
    index_ = file_.index();
    contents_->clear();
    for (const HelpTopic& t : file_.topics) {
        auto* item = new QListWidgetItem(t.title, contents_);
        item->setData(kTopicRole, t.number);
    }
    // The keyword items hold positions in the old index_, so they are rebuilt here, under the
    // filter still in the search box.
    fillIndex(search_->text());
    return true;
}

bool HelpViewer::showContents(const QString& path) {
    if (!load(path))
        return false;
    tabs_->setCurrentIndex(0);
    display(file_.contents);
    show();
    raise();
    activateWindow();
    return true;
}

bool HelpViewer::showSearch(const QString& path) {
    if (!load(path))
        return false;
    tabs_->setCurrentIndex(1);
    // The contents topic is the fallback when nothing has been displayed yet (current_ is -1) or
    // the file just read lacks the current topic.
    if (current_ < 0 || !file_.topic(current_))
        display(file_.contents);
    show();
    raise();
    activateWindow();
    search_->setFocus();
    search_->selectAll();
    return true;
}

bool HelpViewer::showTopic(const QString& path, int topic) {
    if (!load(path))
        return false;
    // The check is needed because display ignores an unknown number, which would leave a new
    // window with an empty page.
    display(file_.topic(topic) ? topic : file_.contents);
    show();
    raise();
    activateWindow();
    return true;
}

// An unknown number changes nothing. Marking the row in contents_ does not call back here, since
// only clicks and activation are connected.
void HelpViewer::display(int topic) {
    const HelpTopic* t = file_.topic(topic);
    if (!t)
        return;
    current_ = topic;
    page_->setHtml(TopicHtml(file_, *t));
    for (int i = 0; i < contents_->count(); ++i) {
        if (contents_->item(i)->data(kTopicRole).toInt() == topic)
            contents_->setCurrentRow(i);
    }
}

// Matches the start of a keyword in either case; a blank filter lists all. Each item stores its
// position in index_, not its row: if the first match is entry 12, row 0 holds 12.
void HelpViewer::fillIndex(const QString& filter) {
    keywords_->clear();
    const QString f = filter.trimmed();
    for (size_t i = 0; i < index_.size(); ++i) {
        if (!f.isEmpty() && !index_[i].first.startsWith(f, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(index_[i].first, keywords_);
        item->setData(kTopicRole, static_cast<int>(i));
    }
    // With the first match current, Enter in the search box opens it at once.
    if (keywords_->count() > 0)
        keywords_->setCurrentRow(0);
}

void HelpViewer::openIndexEntry() {
    const QListWidgetItem* item = keywords_->currentItem();
    if (!item)
        return;
    // Of several topics under one keyword, the first is opened.
    const auto& entry = index_[static_cast<size_t>(item->data(kTopicRole).toInt())];
    if (!entry.second.empty())
        display(entry.second.front());
}

// "topic:12" has the path "12" and shows topic 12. Links of other schemes do nothing.
void HelpViewer::openLink(const QUrl& url) {
    if (url.scheme() == QLatin1String("topic"))
        display(url.path().toInt());
}

namespace {

// Watches a dialog for F1.
class HelpKeyFilter final : public QObject {
public:
    // The dialog is the filter's parent and so deletes it.
    HelpKeyFilter(QWidget* dialog, QString path, std::function<int()> topic)
        : QObject(dialog), dialog_(dialog), path_(std::move(path)), topic_(std::move(topic)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dialog_ || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* help = new HelpViewer(dialog_);
        // Each F1 makes a new window; without this, closed ones would pile up as children of the
        // dialog.
        help->setAttribute(Qt::WA_DeleteOnClose);
        // topic_ is asked at the key press, so the answer fits what the dialog shows then.
        help->showTopic(path_, topic_());
        return true;
    }

private:
    QWidget* dialog_;
    QString path_;
    std::function<int()> topic_;
};

}  // namespace

void AddHelpKey(QWidget* dialog, const QString& path, std::function<int()> topic) {
    dialog->installEventFilter(new HelpKeyFilter(dialog, path, std::move(topic)));
}

void AddHelpKey(QWidget* dialog, const QString& path, int topic) {
    AddHelpKey(dialog, path, [topic] { return topic; });
}

}  // namespace qv
