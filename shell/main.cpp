#include "shell/Application.h"
#include "shell/CommandDrawing.h"
#include "shell/Resources.h"
#include "shell/command_line.h"
#include "shell/qt_messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>

int main(int argc, char** argv) {
    qv::FilterQtMessages();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const qv::Invocation invocation = qv::ParseCommandLine(arguments);
    const auto env = QProcessEnvironment::systemEnvironment();

    if (qv::DrawsOutput(invocation)) {
        // Printouts and graphs are drawn by Qt Gui, on a screen of their own
        // that shows nothing.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication gui(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Quorvant"));
        QTextStream out(stdout);
        QTextStream err(stderr);
        const qv::CommandDrawing drawing = qv::QtCommandDrawing();
        return qv::RunInvocation(invocation, env, out, err, qv::ReadPasswordFromTerminal, &drawing);
    }
    if (invocation.kind != qv::Invocation::Kind::Windows) {
        // Commands, --help and the usage message never need a display.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Quorvant"));
        QTextStream out(stdout);
        QTextStream err(stderr);
        return qv::RunInvocation(invocation, env, out, err);
    }

    // Where no display can show the windows, Qt's abort becomes one line.
    std::optional<qv::HeldStartMessages> held(env);
    // Fontconfig reads its configuration and caches at the first font asked
    // for, several milliseconds the first text would wait; here they overlap
    // the connection to the display. Without the thread Qt reads them itself
    // as it always has.
    std::thread fontConfig;
    try {
        fontConfig = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
    QApplication app(argc, argv);
    if (fontConfig.joinable())
        fontConfig.join();
    held.reset();
    InitQuorvantResources();
    QApplication::setApplicationName(QStringLiteral("Quorvant"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANT_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
    // The program ends through its own close handling, never because a
    // help window was the last one left.
    QApplication::setQuitOnLastWindowClosed(false);
    qv::Application program(env);
    program.setDataFolder(invocation.dataDir);
    if (!invocation.files.isEmpty())
        program.setStartupWeek(QFileInfo(invocation.files.first()).absoluteFilePath());
    return program.run();
}
