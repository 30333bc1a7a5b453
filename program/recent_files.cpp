#include "program/recent_files.h"

namespace qv {

void RecentFiles::setCaption(int i, const QString& caption) {
    captions_[static_cast<size_t>(i)] = caption;
    updateVisibility();
    emit changed();
}

void RecentFiles::AddRecentFile(const QString& path) {
    const std::array<QString, kEntries + 1> list{path, captions_[0], captions_[1], captions_[2],
                                                 captions_[3]};
    captions_[0] = path;
    int k = 1;
    for (int i = 1; i <= 3; ++i) {
        if (list[static_cast<size_t>(i)] != path)
            captions_[static_cast<size_t>(k++)] = list[static_cast<size_t>(i)];
    }
    updateVisibility();
    emit changed();
}

void RecentFiles::RemoveRecentFile(const QString& path) {
    size_t k = 0;
    for (size_t i = 0; i < kEntries; ++i) {
        if (captions_[i] != path)
            captions_[k++] = captions_[i];
    }
    if (k == kEntries)
        return;
    for (size_t i = k; i < kEntries; ++i)
        captions_[i].clear();
    // Only here does an entry lose its caption, and an empty one is no item.
    for (size_t i = 0; i < kEntries; ++i)
        visible_[i] = !captions_[i].isEmpty();
    separator_ = !captions_[0].isEmpty();
    emit changed();
}

void RecentFiles::updateVisibility() {
    // Once shown an entry stays shown; a new caption shows it.
    for (size_t i = 0; i < kEntries; ++i)
        visible_[i] = visible_[i] || !captions_[i].isEmpty();
    separator_ = separator_ || !captions_[0].isEmpty();
}

}  // namespace qv
