// quorset: installs Quorvant from its distribution folder.
//   quorset [SOURCE]                          the installation, asking for the folders
//   quorset --unattended --destination DIR [SOURCE]
//                                             the same without windows, for scripted installs
//   quorset --user-data [--package-data DIR]  a user's own data folder and settings file
//                                             for a program installed as a system package

#include "program/QtPrompts.h"
#include "program/platform.h"
#include "setup/QtSetupScreen.h"
#include "setup/Setup1.h"
#include "setup/install_flow.h"
#include "setup/install_routines.h"
#include "setup/setup_options.h"
#include "setup/unattended.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {

// Root makes the menu group for every user, anyone else for themselves.
bool SystemMenu(const QProcessEnvironment& env) {
    // The variable overrides the user id both ways: "user" keeps root's entry private, "system"
    // makes an ordinary user's entry a shared one. The match is exact, so any other text, like an
    // unset variable, falls through to the id check.
    const QString mode = env.value(QStringLiteral("QUORVANT_MENU_MODE"));
    if (mode == QStringLiteral("user"))
        return false;
    if (mode == QStringLiteral("system"))
        return true;
    // The effective id counts, so a run through sudo is a run as root.
    return geteuid() == 0;
}

// xdg-icon-resource takes PNG files only.
QString WriteIcon(const QTemporaryDir& dir) {
    QSvgRenderer svg(QStringLiteral(":/icons/quorvant.svg"));
    // An empty path is an allowed result: it ends up in SetupState::iconFile, which may be empty.
    if (!dir.isValid() || !svg.isValid())
        return {};
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the drawing, which need not
    // cover every pixel.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    // Painting has to be finished before the image is saved.
    painter.end();
    // The picture lives in dir and is deleted with it, so the caller must keep dir until the
    // installation has used the file.
    const QString path = dir.filePath(QStringLiteral("quorvant.png"));
    return image.save(path, "PNG") ? path : QString();
}

// A relative XDG_DATA_HOME is ignored, as the base directory convention asks. For example
// "/srv/data/" gives "/srv/data/quorvant", cleanPath folding the doubled slash, while "data" leads
// to .local/share/quorvant under HOME.
QString UserDataFolder(const QProcessEnvironment& env) {
    const QString data = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (!data.isEmpty() && QDir::isAbsolutePath(data))
        return QDir::cleanPath(data + QStringLiteral("/quorvant"));
    return QDir::cleanPath(env.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share/quorvant"));
}

const char kUsage[] =
    "usage: quorset [SOURCE]\n"
    "       quorset --unattended --destination FOLDER [SOURCE]\n"
    "       quorset --user-data [--package-data FOLDER]\n";

const char kHelp[] =
    "\n"
    "Installs Quorvant: the program, its help file and its starting data go into\n"
    "a folder you choose, the settings file names that folder, and the desktop\n"
    "menu gets a Quorvant entry.\n"
    "\n"
    "  SOURCE                 the distribution folder, which holds quorvant.ex_ and\n"
    "                         the other compressed files; the build makes it as\n"
    "                         build/distribution, whose \"setup\" starts quorset with\n"
    "                         that folder. Without SOURCE, setup asks for it and\n"
    "                         offers its own folder, or the distribution folder\n"
    "                         in it; --unattended takes that offer.\n"
    "  --unattended           no windows: messages go to standard error and every\n"
    "                         question takes its safe answer (Cancel, Abort), so a\n"
    "                         problem stops the installation; needs --destination\n"
    "  --destination FOLDER   where to install: a folder (for example ~/Quorvant)\n"
    "                         or a drive-letter path such as C:\\QUORVANT\n"
    "  --user-data            for the program installed as a system package: gives\n"
    "                         you a data folder and a settings file of your own,\n"
    "                         once; the package's launcher runs it\n"
    "  --package-data FOLDER  where --user-data takes the data files from\n"
    "  -h, --help             this text\n"
    "\n"
    "The menu entry is made for you alone, or for every user when run as root\n"
    "(QUORVANT_MENU_MODE=user or system chooses). QUORVANT_WINDIR names the folder\n"
    "of the settings file. The exit status is 0 once Quorvant is installed, 1 when\n"
    "it is not, 2 for a wrong command line.\n";

}  // namespace

// Settles help and command line errors before any application object exists, then takes one of
// three routes: user data, unattended or windowed. Each route builds its own application object,
// prompts and screen, joins them in a SetupState and turns the routine's bool into exit status 0
// or 1.
int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const qv::SetupOptions options = qv::ParseSetupOptions(arguments);
    if (options.help || !options.problem.isEmpty()) {
        // Help goes to standard output with status 0, a problem to standard error with status 2.
        // When both are present, help decides stream and status, and the problem is still printed
        // first.
        QTextStream out(options.help ? stdout : stderr);
        if (!options.problem.isEmpty())
            out << "quorset: " << options.problem << "\n";
        out << kUsage;
        if (options.help)
            out << kHelp;
        else
            out << "Try 'quorset --help' for more.\n";
        return options.help ? 0 : 2;
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These four are shared by all routes and must outlive the SetupState built below, which keeps
    // references to them. The installer in turn refers to platform.
    qv::Platform platform(env);
    qv::SystemDisks disks;
    qv::ExpandingInstaller installer(platform);
    qv::ProcessRunner tools;

    // Tested before unattended, so --user-data wins when both are given.
    if (options.userData) {
        // Started from the desktop menu, a problem must show in a window;
        // without a display it goes to the error stream.
        const bool display =
            env.contains(QStringLiteral("DISPLAY")) || env.contains(QStringLiteral("WAYLAND_DISPLAY"));
        // app is declared before prompts so that it is destroyed after it. The type is chosen at
        // run time because a QApplication ends the process when it cannot reach a display.
        std::unique_ptr<QCoreApplication> app;
        std::unique_ptr<qv::Prompts> prompts;
        if (display) {
            app = std::make_unique<QApplication>(argc, argv);
            prompts = std::make_unique<qv::QtPrompts>();
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
            prompts = std::make_unique<qv::ConsolePrompts>();
        }
        // The empty destination means a question for the install folder would get no answer; this
        // route hands its folders straight to RunDataStep.
        qv::UnattendedScreen screen(platform, *prompts, {});
        qv::SetupState st(platform, *prompts, screen, disks, installer, tools);
        // The default is found from the program's own folder: /usr/lib/quorvant leads to
        // /usr/share/quorvant. applicationDirPath needs the application object made above. A
        // relative --package-data is taken from the current folder.
        const QString packageData = options.packageData.isEmpty()
                                        ? QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                          QStringLiteral("/../../share/quorvant"))
                                        : QFileInfo(options.packageData).absoluteFilePath();
        return qv::RunDataStep(st, packageData, UserDataFolder(env)) ? 0 : 1;
    }

    if (options.unattended) {
        // Must be set before QGuiApplication is constructed, which reads it to choose its platform
        // plugin. With "offscreen" it starts without a display; a value set by the caller is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        qv::ConsolePrompts prompts;
        qv::UnattendedScreen screen(platform, prompts, options.destination);
        qv::SetupState st(platform, prompts, screen, disks, installer, tools);
        st.systemMenu = SystemMenu(env);
        // Lives until RunSetup has returned, so the icon file is there for the whole installation.
        const QTemporaryDir iconDir;
        st.iconFile = WriteIcon(iconDir);
        return qv::RunSetup(st, options.source, QCoreApplication::applicationDirPath()) ? 0 : 1;
    }

    // Has to exist before the first widget, the main window, is made.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvant Setup"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvant.svg")));
    qv::Setup1 window;
    window.show();
    qv::QtPrompts prompts;
    // Message boxes then belong to the main window and stay in front of it.
    prompts.setParentWidget(&window);
    qv::QtSetupScreen screen(platform, prompts, &window);
    qv::SetupState st(platform, prompts, screen, disks, installer, tools);
    st.systemMenu = SystemMenu(env);
    // Must stay in this scope, not in the timer's function: the icon is needed until the event
    // loop has ended.
    const QTemporaryDir iconDir;
    st.iconFile = WriteIcon(iconDir);
    // Counts as a failure until RunSetup reports success, so an event loop that ends earlier gives
    // status 1.
    int code = 1;
    // The whole installation runs once the main window is up.
    QTimer::singleShot(0, &window, [&] {
        // Runs inside the event loop, where quit() takes effect; called before exec() it would do
        // nothing and the program would never end. The captured references stay valid because main
        // waits in exec() meanwhile.
        code = qv::RunSetup(st, options.source, QCoreApplication::applicationDirPath()) ? 0 : 1;
        window.hide();
        QApplication::quit();
    });
    QApplication::exec();
    return code;
}
