#include "shell/Application.h"

#include "model/save_file.h"
#include "program/database.h"
#include "program/prompts.h"
#include "schedule/file_commands.h"
#include "settings/GetPass.h"
#include "settings/password_tries.h"
#include "shell/MDIMain.h"
#include "shell/OpenScrn.h"
#include "shell/data_folder.h"
#include "shell/startup.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QTimer>

namespace qv {

Application::Application(const QProcessEnvironment& env)
    : env_(env),
      platform_(env_),
      regional_(Regional::FromEnvironment(env_)),
      lock_(DataLockTiming::FromEnvironment(env_)),
      settings_(platform_),
      panel_(std::make_unique<StatusPanelWidget>()),
      status_(panel_.get()),
      ctx_{t_,        grid_,     commands_, prompts_, *status_, clipboard_, random_,
           settings_, platform_, regional_, recent_,  totals_,  lock_} {}

Application::~Application() {
    // The main window owns the panel once it has it.
    main_.reset();
}

bool Application::StartProgram() {
    if (!qv::StartProgram(ctx_, dataFolder_))
        return false;
    folderNote_ = TightenDataFolder(QFileInfo(t_.CfgFile).absolutePath());
    return true;
}

bool Application::PasswordAccepted() {
    if (!PasswordProtected(ctx_))
        return true;
    PasswordTries tries(DatabaseFile(ctx_), *clock_);
    if (const auto& problem = tries.problem())
        ShowError(prompts_, *problem);
    GetPass prompt(ctx_, tries);
    return prompt.exec() == QDialog::Accepted;
}

void Application::OpenMainWindow() {
    OpenScrn splash;
    splash.show();
    QApplication::processEvents();
    status_->setBusy(true);

    const Status loaded = LoadStartupTables(ctx_);
    prompts_.setFileDefaults(kScheduleFilter, kScheduleExt);
    prompts_.setStartFolder(platform_.nativePath(t_.DataDir));

    main_ = std::make_unique<MDIMain>(ctx_, panel_.release());
    prompts_.setParentWidget(main_.get());
    QObject::connect(main_.get(), &MDIMain::quitRequested, qApp, &QApplication::quit, Qt::QueuedConnection);
    main_->show();
    status_->setBusy(false);
    splash.close();
    if (!loaded)
        ShowError(prompts_, loaded.error());
    if (startupWeek_.isEmpty()) {
        showFolderNote();
        return;
    }
    // From the event loop, once the window is up: a large week is read while
    // the window paints, and the grid fills when it has been read.
    QTimer::singleShot(0, main_.get(), [this] {
        main_->openWeek(startupWeek_);
        showFolderNote();
    });
}

// Last, so that the loading's "Ready" does not hide it.
void Application::showFolderNote() {
    if (!folderNote_.isEmpty())
        status_->setText(folderNote_);
}

std::optional<int> Application::start() {
    if (!StartProgram())
        return 1;
    if (!PasswordAccepted())
        return 0;
    OpenMainWindow();
    return std::nullopt;
}

int Application::run() {
    if (const std::optional<int> ended = start())
        return *ended;
    scheduleScreenshot();
    return QApplication::exec();
}

// QUORVANT_SCREENSHOT=<file.png> grabs the main window once it is up (after
// opening QUORVANT_SCREENSHOT_OPEN=<file.sch> when given) and ends the
// program; the pictures of the documentation are made this way.
void Application::scheduleScreenshot() {
    const QString png = env_.value(QStringLiteral("QUORVANT_SCREENSHOT"));
    if (png.isEmpty() || !main_)
        return;
    const QString week = env_.value(QStringLiteral("QUORVANT_SCREENSHOT_OPEN"));
    QTimer::singleShot(300, main_.get(), [this, png, week] {
        if (!week.isEmpty())
            main_->openWeek(week);
        QTimer::singleShot(500, main_.get(), [this, png] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            main_->grab().save(&buffer, "PNG");
            if (const Status saved = SaveWholeFile(png, bytes); !saved)
                qWarning("%s", qPrintable(saved.error().message()));
            QApplication::quit();
        });
    });
}

}  // namespace qv
