/*
 * Asks for a folder and keeps the dialog open until the path is accepted or the user leaves. The
 * answer is held in hidden labels that outlive the closing of the window: a caller fills the
 * dialog with setTexts, runs it, reads buttonWord and uses chosenFolder only after "continue".
 * inDrive_ holds the drive that is handed to the path check.
 */
#include "setup/PathDlg.h"

#include "program/TitleWidth.h"
#include "program/prompts.h"
#include "setup/install_routines.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

// A label that is never laid out or shown and serves as a named place for a string. The parent
// deletes it.
QLabel* HiddenLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->hide();
    return label;
}

}  // namespace

PathDlg::PathDlg(const Platform& platform, Prompts& prompts, QWidget* parent)
    : QDialog(parent), platform_(platform), prompts_(prompts) {
    setObjectName(QStringLiteral("PathDlg"));
    FitTitle(this);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setMinimumWidth(340);
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMinimumWidth(300);
    // The buddy link makes the access key in label2_'s text move the focus to the text box.
    label2_->setBuddy(text1_);
    auto* go = new QPushButton(QStringLiteral("&Continue"), this);
    go->setObjectName(QStringLiteral("Command1"));
    // Enter in the text box presses this button.
    go->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("&Exit Setup"), this);
    quit->setObjectName(QStringLiteral("Command2"));
    auto* label3 = new QLabel(QStringLiteral("To quit Setup, choose the Exit button."), this);
    label3->setObjectName(QStringLiteral("Label3"));
    inDrive_ = HiddenLabel(this, "inDrive");
    outPath_ = HiddenLabel(this, "outPath");
    outButton_ = HiddenLabel(this, "outButton");

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(label1_, 1);
    auto* field = new QHBoxLayout;
    field->addWidget(label2_);
    field->addWidget(text1_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(quit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(field);
    layout->addLayout(buttons);
    layout->addWidget(label3, 0, Qt::AlignHCenter);
    // The window follows its layout's size hint, so it grows with the explanation set later, and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(go, &QPushButton::clicked, this, &PathDlg::Command1_Click);
    connect(quit, &QPushButton::clicked, this, &PathDlg::Command2_Click);
}

void PathDlg::setTexts(const QString& title, const QString& text, const QString& prompt,
                       const QString& defaultDrive, const QString& initial) {
    setWindowTitle(title);
    label1_->setText(text);
    // The prompt's first letter is its access key, leading to the text box.
    label2_->setText(u'&' + prompt);
    // The plain prompt, without the access key mark that the label needs.
    text1_->setAccessibleName(prompt);
    // Only a starting value: Continue replaces it with the start of the typed path.
    inDrive_->setText(defaultDrive);
    text1_->setText(initial);
    // With everything selected, typing replaces the suggested folder at once.
    text1_->selectAll();
    text1_->setFocus();
}

QString PathDlg::chosenFolder() const {
    return outPath_->text();
}

QString PathDlg::buttonWord() const {
    return outButton_->text();
}

void PathDlg::Command1_Click() {
    QString path = text1_->text();
    // The first two characters stand for the drive: "C:\Apps" gives "C:". A shorter text gives
    // whatever it has.
    inDrive_->setText(path.left(2));
    if (IsValidPath(path, inDrive_->text(), platform_, prompts_)) {
        // Both results are set before accept ends the dialog. The path stored is the local
        // variable as it stands after the check.
        outPath_->setText(path);
        outButton_->setText(QStringLiteral("continue"));
        accept();
        return;
    }
    // The dialog stays open and no result is stored; the rejected text is selected again, ready to
    // be corrected or replaced.
    prompts_.messageBox(QStringLiteral("Not a valid path."), Msg::Exclamation, windowTitle());
    text1_->setFocus();
    text1_->selectAll();
}

void PathDlg::Command2_Click() {
    reject();
}

// Esc and closing the window arrive here as well as the Exit button, so the word is set in this
// one place for all three.
void PathDlg::reject() {
    outButton_->setText(QStringLiteral("exit"));
    QDialog::reject();
}

}  // namespace qv
