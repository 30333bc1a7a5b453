#pragma once

#include <QDialog>

class QLabel;

namespace qv {

// The progress bar: a red box over the share done, the percentage centred.
class ProgressBox final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBox(QWidget* parent = nullptr);
    void setProgress(int percent, double share);
    int percent() const { return percent_; }
    QSize sizeHint() const override { return {360, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
    double share_ = 0;
};

// The progress dialog: source and destination file, the bar, and the
// estimated total in a hidden label.
class StatusDlg final : public QDialog {
    Q_OBJECT
public:
    explicit StatusDlg(QWidget* parent = nullptr);
    void setTotal(const QString& total);
    void setFiles(const QString& source, const QString& destination);
    void setProgress(int percent, double share);

private:
    QLabel* label1_;
    QLabel* label2_;
    QLabel* total_;
    ProgressBox* picture2_;
};

// The note shown while the menu group is made.
class messageDlg final : public QDialog {  // NOLINT(readability-identifier-naming): the window's own name
    Q_OBJECT
public:
    explicit messageDlg(QWidget* parent = nullptr);
    void setText(const QString& text);

private:
    QLabel* label_;
};

}  // namespace qv
