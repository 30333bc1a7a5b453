#pragma once

#include <QDialog>

namespace qv {

// Help > About: the program icon, name and version.
class AboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace qv
