#pragma once

#include <QObject>

class QDialog;
class QLabel;
class QPushButton;
class QTimer;

namespace qv {

class PasswordTries;

// The wait after a wrong password in a password dialog: OK is held back and
// a line counts the seconds down, while the rest of the dialog stays usable.
// It follows the clock of the tries, not the event loop's.
class PasswordWait final : public QObject {
public:
    PasswordWait(QDialog* dialog, QPushButton* ok, QLabel* line, PasswordTries& tries);

    // Holds OK back for as long as the tries ask now.
    void start();

private:
    void show();

    QDialog* dialog_;
    QPushButton* ok_;
    QLabel* line_;
    PasswordTries& tries_;
    QTimer* tick_;
    qint64 until_ = 0;
};

}  // namespace qv
