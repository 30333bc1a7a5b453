#include "shell/Application.h"
#include "shell/Resources.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitQuorvantResources();
    QApplication::setApplicationName(QStringLiteral("Quorvant"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANT_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvant.svg")));
    // The program ends through its own close handling, never because a
    // help window was the last one left.
    QApplication::setQuitOnLastWindowClosed(false);
    qv::Application program;
    return program.run();
}
