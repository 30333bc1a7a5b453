/*
 * Builds the whole dialog in its constructor: an icon beside two lines of text, with an OK button
 * below that closes it.
 */
#include "shell/AboutBox.h"

#include "program/TitleWidth.h"
#include "shell/Resources.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    // Comes first because the icon below is loaded from the ":/icons" resources.
    InitQuorvantResources();
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Quorvant"));
    FitTitle(this);
    // Takes the "?" help button off the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Picture1"));
    icon->setPixmap(QIcon(QStringLiteral(":/icons/quorvant.svg")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* name = new QLabel(QStringLiteral("Quorvant"), this);
    name->setObjectName(QStringLiteral("Label1_0"));
    // font() returns a copy, so the larger bold font shows only once setFont hands it back. A 10
    // point font becomes 14 point.
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    name->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version 1.0"), this);
    version->setObjectName(QStringLiteral("Label1_1"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1_0"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    // The stretch takes up spare height, keeping both lines at the top beside the icon.
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog keeps the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives the position 179, 118 in pixels.
    move(2685 / 15, 1770 / 15);  // twips, 15 to a pixel
}

}  // namespace qv
