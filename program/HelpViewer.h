#pragma once

#include "program/help_file.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace qv {

// The help window: contents and keyword index on the left, the topic on the
// right. It reads the help file each time it is opened, so an edited file
// shows at once.
class HelpViewer final : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Each loads path and shows the window; false (after a message) when the
    // file cannot be read.
    bool showContents(const QString& path);
    bool showSearch(const QString& path);
    bool showTopic(const QString& path, int topic);

    int currentTopic() const { return current_; }

private:
    bool load(const QString& path);
    void display(int topic);
    void fillIndex(const QString& filter);
    void openLink(const QUrl& url);
    void openIndexEntry();

    HelpFile file_;
    std::vector<std::pair<QString, std::vector<int>>> index_;
    int current_ = -1;
    QTabWidget* tabs_;
    QListWidget* contents_;
    QLineEdit* search_;
    QListWidget* keywords_;
    QTextBrowser* page_;
};

// F1 in dialog, or in any of its controls that leaves the key to it, shows
// topic of the help file at path in a help window of its own; a window whose
// topic changes gives a function that says it.
void AddHelpKey(QWidget* dialog, const QString& path, int topic);
void AddHelpKey(QWidget* dialog, const QString& path, std::function<int()> topic);

}  // namespace qv
