#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace qv {

// The OK (Command1_0, default) and Cancel (Command1_1) buttons of a dialog,
// right-aligned in a row; click receives the button's index. Some dialogs
// give OK an access key ("&OK").
inline QHBoxLayout* OkCancelButtons(QWidget* dialog, const std::function<void(int)>& click,
                                    const QString& okCaption = QStringLiteral("OK")) {
    auto* ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(QStringLiteral("Command1_0"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("Command1_1"));
    QObject::connect(ok, &QPushButton::clicked, dialog, [click] { click(0); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [click] { click(1); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace qv
