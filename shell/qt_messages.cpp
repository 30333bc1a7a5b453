#include "shell/qt_messages.h"

#include "shell/command_line.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qv {

namespace {

struct HeldMessage {
    QtMsgType type;
    // Qt's categories, files and functions are literals that outlive the run.
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// Qt takes its message handler as a bare function, so what the filter needs
// lives here, once for the process.
struct Filter {
    QMutex mutex;
    QtMessageHandler previous = nullptr;
    bool holding = false;
    bool displayNamed = false;  // DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
    std::vector<HeldMessage> held;
};

Filter& TheFilter() {
    static Filter filter;
    return filter;
}

void Pass(Filter& f, const HeldMessage& m) {
    const QMessageLogContext context(m.file, m.line, m.function, m.category);
    f.previous(m.type, context, m.text);
}

// Why no platform could start: what Qt's platform plugin said, without Qt's
// advice to reinstall the program.
QString NoWindowsLine(const Filter& f) {
    if (!f.displayNamed)
        return QStringLiteral(
            "quorvant: the windows need a display, and neither DISPLAY nor WAYLAND_DISPLAY is set; "
            "the commands work without one (quorvant --help)");
    // The plugin that could not connect says more than the loader's note
    // that it could not be loaded.
    QString reason;
    QString loader;
    for (const HeldMessage& m : f.held) {
        const QString category = QLatin1String(m.category ? m.category : "");
        if (!category.startsWith(QLatin1String("qt.qpa.")))
            continue;
        if (category == QLatin1String("qt.qpa.plugin")) {
            if (loader.isEmpty())
                loader = m.text.trimmed();
        } else if (reason.isEmpty()) {
            reason = m.text.trimmed();
        }
    }
    if (reason.isEmpty())
        reason = loader.isEmpty() ? QStringLiteral("no platform plugin could start") : loader;
    return QStringLiteral(
               "quorvant: the windows cannot start: %1; the commands work without a display "
               "(quorvant --help)")
        .arg(reason);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Filter& f = TheFilter();
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    {
        QMutexLocker lock(&f.mutex);
        if (f.holding) {
            if (type == QtFatalMsg) {
                std::fputs(qPrintable(NoWindowsLine(f) + u'\n'), stderr);
                std::fflush(stderr);
                std::_Exit(kExitFailed);
            }
            f.held.push_back({type, context.file, context.line, context.function, context.category, text});
            return;
        }
    }
    f.previous(type, context, text);
}

}  // namespace

void FilterQtMessages() {
    Filter& f = TheFilter();
    if (f.previous)
        return;
    f.previous = qInstallMessageHandler(Handle);
}

HeldStartMessages::HeldStartMessages(const QProcessEnvironment& env) {
    Filter& f = TheFilter();
    QMutexLocker lock(&f.mutex);
    f.displayNamed = false;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        f.displayNamed = f.displayNamed || !env.value(QLatin1String(name)).isEmpty();
    f.holding = true;
}

HeldStartMessages::~HeldStartMessages() {
    Filter& f = TheFilter();
    std::vector<HeldMessage> held;
    {
        QMutexLocker lock(&f.mutex);
        f.holding = false;
        held.swap(f.held);
    }
    for (const HeldMessage& m : held)
        Pass(f, m);
}

}  // namespace qv
