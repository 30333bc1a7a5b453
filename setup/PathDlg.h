#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class Platform;
class Prompts;

// The folder question: an explanation, a prompt and the folder typed.
// "&Continue" accepts a folder IsValidPath takes; "&Exit Setup" (or Esc)
// leaves with the button word "exit".
class PathDlg final : public QDialog {
    Q_OBJECT
public:
    PathDlg(const Platform& platform, Prompts& prompts, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& text, const QString& prompt,
                  const QString& defaultDrive, const QString& initial);
    QString chosenFolder() const;
    QString buttonWord() const;

    void reject() override;

private:
    void Command1_Click();
    void Command2_Click();

    const Platform& platform_;
    Prompts& prompts_;
    QLabel* label1_;
    QLabel* label2_;
    QLineEdit* text1_;
    QLabel* inDrive_;
    QLabel* outPath_;
    QLabel* outButton_;
};

}  // namespace qv
