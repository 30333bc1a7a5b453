#pragma once

#include <QWidget>

namespace qv {

// The splash window shown while the program loads its tables: a fixed,
// frameless window filled by the title picture.
class OpenScrn final : public QWidget {
    Q_OBJECT
public:
    explicit OpenScrn(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qv
