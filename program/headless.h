#pragma once

#include "model/regional.h"
#include "model/tables.h"
#include "program/command_state.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/platform.h"
#include "program/prompts.h"
#include "program/random_source.h"
#include "program/recent_files.h"
#include "program/schedule_grid.h"
#include "program/settings_file.h"
#include "program/status_panel.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace qv {

// Agrees to every message box and cancels every dialog, so a command runs
// its whole way with no one to answer it.
class AgreeingPrompts final : public Prompts {
public:
    int messageBox(const QString&, int style, const QString&) override {
        const int buttons = Msg::Buttons(style);
        return buttons == Msg::YesNo || buttons == Msg::YesNoCancel ? Msg::IdYes : Msg::IdOk;
    }
    std::optional<QString> openFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<int> printDialog() override { return std::nullopt; }
};

class SilentStatus final : public StatusPanel {
public:
    void setText(const QString&) override {}
    void setBusy(bool) override {}
    void setProgressVisible(bool) override {}
    void setProgress(int) override {}
};

// Keeps what is copied, so a cut can be pasted back.
class TextClipboard final : public Clipboard {
public:
    void setText(const QString& text) override { value_ = text; }
    QString text() const override { return value_; }

private:
    QString value_;
};

// A whole program state without a screen, for tools, benchmarks and the
// command line: the commands run as they do in the program. Nobody is asked
// anything unless prompts are given, and the shuffles follow the clock
// unless a random source is given.
struct Headless {
    explicit Headless(const QProcessEnvironment& environment, Prompts* askUser = nullptr,
                      RandomSource* randomSource = nullptr)
        : env(environment),
          platform(env),
          regional(Regional::FromEnvironment(env)),
          settings(platform),
          lock(DataLockTiming::FromEnvironment(env)),
          ctx{t,
              grid,
              commands,
              askUser ? *askUser : prompts,
              status,
              clipboard,
              randomSource ? *randomSource : random,
              settings,
              platform,
              regional,
              recent,
              totals,
              lock} {
        settings.SelectINIFile(QStringLiteral("Quorvant"), QStringLiteral("QUORVANT.INI"));
    }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    QProcessEnvironment env;
    Platform platform;
    Regional regional;
    Tables t;
    ScheduleGrid grid;
    CommandState commands;
    AgreeingPrompts prompts;
    SilentStatus status;
    TextClipboard clipboard;
    ClockRandom random;
    SettingsFile settings;
    RecentFiles recent;
    TotalsCache totals;
    DataLock lock;
    Context ctx;
};

}  // namespace qv
