#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace qv {

// The four recent-file entries of the File menu, newest first. An empty
// caption is an empty entry; an entry is shown once it has a caption.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kEntries = 4;

    const QString& caption(int i) const { return captions_[static_cast<size_t>(i)]; }
    void setCaption(int i, const QString& caption);
    bool visible(int i) const { return visible_[static_cast<size_t>(i)]; }
    bool separatorVisible() const { return separator_; }

    // Puts path at the top; entries equal to it (exactly) drop out of the
    // rest, the oldest entry drops out when the list is full.
    void AddRecentFile(const QString& path);
    // Takes path out of the list (a file that is gone); the entries below it
    // move up.
    void RemoveRecentFile(const QString& path);

signals:
    void changed();

private:
    void updateVisibility();

    std::array<QString, kEntries> captions_;
    std::array<bool, kEntries> visible_{};
    bool separator_ = false;
};

}  // namespace qv
