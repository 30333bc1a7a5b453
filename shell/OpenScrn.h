#pragma once

#include <QWidget>

namespace qv {

// The splash window shown while the program loads its tables: a fixed,
// frameless window filled by the title picture, Picture1.
class OpenScrn final : public QWidget {
    Q_OBJECT
public:
    explicit OpenScrn(QWidget* parent = nullptr);
};

}  // namespace qv
