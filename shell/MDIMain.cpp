#include "shell/MDIMain.h"

#include "model/tables.h"
#include "program/QtPrompts.h"
#include "program/Twips.h"
#include "program/context.h"
#include "program/recent_files.h"
#include "program/schedule_grid.h"
#include "schedule/MainSchd.h"
#include "schedule/ScheduleModel.h"
#include "schedule/WarningsPanel.h"
#include "schedule/WeekUndo.h"
#include "schedule/file_commands.h"
#include "shell/MainCommands.h"
#include "shell/commands.h"
#include "shell/menu_table.h"

#include "shell/Resources.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const char* const kHelpTopic = "helpTopic";

size_t Index(Command c) {
    return static_cast<size_t>(c);
}

// Entry i is numbered from 1, the number its access key as in desktop
// programs' recent lists; the path is shown as written, its "&" no key.
QString MenuText(int i, const QString& path) {
    QString text = path;
    return QStringLiteral("&%1 ").arg(i + 1) + text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

MDIMain::MDIMain(Context& ctx, StatusPanelWidget* panel, QWidget* parent)
    : QMainWindow(parent),
      ctx_(ctx),
      commands_(new MainCommands(ctx, this)),
      panel_(panel ? panel : new StatusPanelWidget),
      area_(new QMdiArea) {
    InitQuorvantResources();
    setObjectName(QStringLiteral("MDIMain"));
    setWindowTitle(QStringLiteral("Quorvant"));
    setWindowIcon(ProgramIcon());

    buildMenus();
    buildToolbar();

    area_->setObjectName(QStringLiteral("MDIArea"));
    area_->setBackground(palette().dark());
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(findChild<QWidget*>(QStringLiteral("Picture1")));
    layout->addWidget(area_, 1);
    setCentralWidget(central);
    buildWarnings();

    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(panel_, 1);
    panel_->setMinimumHeight(TwipsToPixels(255, TwipScale(fontMetrics())));

    for (size_t c = 0; c < actions_.size(); ++c)
        mirrorCommand(static_cast<Command>(c), ctx_.commands.enabled(static_cast<Command>(c)));
    mirrorRecentFiles();
    connect(&ctx_.commands, &CommandState::changed, this, &MDIMain::mirrorCommand);
    connect(&ctx_.recent, &RecentFiles::changed, this, &MDIMain::mirrorRecentFiles);
    connect(&ctx_.grid, &ScheduleGrid::reset, this, &MDIMain::weekBuilt);
    connect(&ctx_.grid, &ScheduleGrid::captionChanged, this, &MDIMain::weekBuilt);
    connect(commands_, &MainCommands::quitRequested, this, &MDIMain::endProgram);
    // Every edit rewrites a cell or the totals, and every open, save and new
    // week the caption or the whole grid: the title follows them.
    connect(&ctx_.grid, &ScheduleGrid::cellChanged, this, &MDIMain::refreshTitle);
    connect(&ctx_.grid, &ScheduleGrid::summaryChanged, this, &MDIMain::refreshTitle);
    connect(&ctx_.grid, &ScheduleGrid::captionChanged, this, &MDIMain::refreshTitle);
    connect(&ctx_.grid, &ScheduleGrid::reset, this, &MDIMain::refreshTitle);
    // Undo and Redo decide whether the week is unchanged only once their
    // cells are written.
    connect(commands_->undo(), &WeekUndo::changed, this, &MDIMain::refreshTitle);
    refreshTitle();

    // Placed at 1725, 570 twips; wide enough for the whole week's grid.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1280, 800);
    const QPoint at = screen.topLeft() + QPoint(115, 38);
    resize(std::min(1180, screen.right() - at.x()), std::min(720, screen.bottom() - at.y()));
    move(at);
}

MDIMain::~MDIMain() {
    // The dock is hidden as the window's children go, after this window has
    // stopped being an MDIMain: nothing of it may hear that any more.
    if (warnings_)
        warnings_->disconnect();
    if (QAction* shown = action(QStringLiteral("mnuWarnings")))
        shown->disconnect();
}

void MDIMain::buildMenus() {
    for (const MenuDef& def : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(def.caption);
        menu->setObjectName(def.name);
        menu->menuAction()->setObjectName(def.name);
        menu->installEventFilter(this);
        connect(menu, &QMenu::hovered, this, [this](QAction* a) { hovered_ = a; });
        connect(menu, &QMenu::aboutToHide, this, [this] { hovered_ = nullptr; });
        if (def.name == QLatin1String("mnuEdit")) {
            // Undo and Redo name the change they take back or do again.
            menu->addAction(commands_->undo()->undoAction());
            menu->addAction(commands_->undo()->redoAction());
            menu->addSeparator();
        }
        for (const MenuItemDef& item : def.items) {
            QAction* a = item.separator() ? menu->addSeparator() : menu->addAction(item.caption);
            a->setObjectName(item.name);
            a->setVisible(item.visible);
            if (item.helpTopic)
                a->setProperty(kHelpTopic, item.helpTopic);
            if (!item.shortcut.isEmpty())
                a->setShortcut(QKeySequence(item.shortcut, QKeySequence::PortableText));
            if (item.recent >= 0) {
                recent_[static_cast<size_t>(item.recent)] = a;
                connect(a, &QAction::triggered, commands_, [this, i = item.recent] {
                    commands_->openRecent(i);
                    refreshTitle();
                });
            } else if (item.command != Command::Count_) {
                actions_[Index(item.command)].push_back(a);
                connect(a, &QAction::triggered, commands_, [this, c = item.command] {
                    commands_->run(c);
                    // The rules and the employees' birth dates may have changed.
                    if (c == Command::ProgSettings || c == Command::EditEmp)
                        warnings_->reload();
                    refreshTitle();
                });
            }
            if (item.name == QLatin1String("mnuSep9"))
                sep9_ = a;
        }
    }
}

void MDIMain::buildWarnings() {
    warnings_ = new WarningsPanel(ctx_, this);
    addDockWidget(Qt::BottomDockWidgetArea, warnings_);
    // A few lines of warnings below the grid, which keeps the room.
    resizeDocks({warnings_}, {fontMetrics().height() * 12}, Qt::Vertical);
    QAction* shown = action(QStringLiteral("mnuWarnings"));
    shown->setCheckable(true);
    shown->setChecked(true);
    connect(shown, &QAction::toggled, warnings_, [this](bool on) {
        warnings_->setVisible(on);
        if (on)
            warnings_->list()->setFocus();
    });
    connect(warnings_, &QDockWidget::visibilityChanged, shown, [this, shown] {
        // Hidden behind a minimized window is still shown.
        if (!isMinimized())
            shown->setChecked(warnings_->isVisible());
    });
    connect(warnings_, &WarningsPanel::goToCell, this, [this](int row, int col) {
        if (!schedule_)
            return;
        QTableView* grid = schedule_->grid();
        const QModelIndex cell = schedule_->model()->index(ScheduleModel::ModelRow(row), col);
        grid->setCurrentIndex(cell);
        grid->scrollTo(cell);
        grid->setFocus();
    });
}

void MDIMain::buildToolbar() {
    const double scale = std::max(1.25, TwipScale(fontMetrics()));
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setFixedHeight(TwipsToPixels(390, scale) + 4);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(strip);
    panel->setObjectName(QStringLiteral("Panel3D1"));
    panel->setFrameStyle(QFrame::NoFrame);
    stripLayout->addWidget(panel);  // follows the window's width

    const auto& defs = ToolButtons();
    const int size = TwipsToPixels(kToolButtonWidth, scale);
    const int top = (strip->height() - size) / 2;
    for (size_t i = 0; i < defs.size(); ++i) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QStringLiteral("GroupPush3D1_%1").arg(i));
        b->setIcon(RenderedIcon(defs[i].icon, size - 8));
        b->setIconSize(QSize(size - 8, size - 8));
        b->setToolTip(defs[i].tip);
        b->setAccessibleName(defs[i].tip);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(TwipsToPixels(defs[i].left, scale) - TwipsToPixels(120, scale), top, size, size);
        buttons_[Index(defs[i].command)].push_back(b);
        // The command runs as the button goes down; the button comes back up
        // afterwards whatever the command did (a dialog may have taken the
        // mouse release).
        connect(b, &QToolButton::pressed, this, [this, b, c = defs[i].command, i] {
            commands_->run(c, i == 0);
            b->setDown(false);
            refreshTitle();
        });
    }
}

QAction* MDIMain::action(const QString& name) const {
    for (QAction* a : findChildren<QAction*>(name)) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

void MDIMain::mirrorCommand(Command command, bool enabled) {
    if (Index(command) >= actions_.size())
        return;
    for (QAction* a : actions_[Index(command)])
        a->setEnabled(enabled);
    for (QAbstractButton* b : buttons_[Index(command)])
        b->setEnabled(enabled);
}

void MDIMain::mirrorRecentFiles() {
    for (int i = 0; i < RecentFiles::kEntries; ++i) {
        QAction* a = recent_[static_cast<size_t>(i)];
        a->setText(MenuText(i, ctx_.recent.caption(i)));
        a->setVisible(ctx_.recent.visible(i));
    }
    sep9_->setVisible(ctx_.recent.separatorVisible());
}

void MDIMain::weekBuilt() {
    if (!schedule_ && ctx_.grid.rowCount() > 0)
        showScheduleWindow();
}

void MDIMain::showScheduleWindow() {
    if (schedule_)
        return;
    schedule_ = new MainSchd(ctx_);
    schedule_->setUndo(commands_->undo());
    QMdiSubWindow* frame = area_->addSubWindow(schedule_);
    frame->setWindowIcon(windowIcon());
    connect(schedule_, &MainSchd::programEnd, this, &MDIMain::endProgram);
    connect(schedule_, &MainSchd::weekEdited, this, &MDIMain::refreshTitle);
    connect(schedule_, &MainSchd::commandChosen, this, [this](Command c) {
        commands_->run(c);
        refreshTitle();
    });
    frame->showMaximized();
}

void MDIMain::openWeek(const QString& file) {
    commands_->openWeek(file);
    refreshTitle();
}

// "week.sch[*] - Quorvant", the marker shown while the week has unsaved
// changes, as desktop programs name their document.
void MDIMain::refreshTitle() {
    if (!ctx_.t.WeekOpen) {
        title_ = QStringLiteral("Quorvant");
    } else {
        QString name = ctx_.grid.caption();
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        name = name.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(name).fileName();
        // "[*]" in a file's own name is no marker.
        name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
        title_ = name + QStringLiteral("[*] - Quorvant");
    }
    setWindowTitle(title_);
    setWindowModified(ctx_.t.WeekOpen && ctx_.t.Dirty);
}

void MDIMain::changeEvent(QEvent* event) {
    // A maximized schedule window appends its own caption to this title;
    // the title above already names the week.
    if (event->type() == QEvent::WindowTitleChange && !title_.isEmpty() && windowTitle() != title_)
        setWindowTitle(title_);
    QMainWindow::changeEvent(event);
}

void MDIMain::endProgram() {
    if (ending_)
        return;
    ending_ = true;
    close();
    emit quitRequested();
}

void MDIMain::closeEvent(QCloseEvent* event) {
    if (ending_ || CloseRequest(ctx_)) {
        event->accept();
        if (!ending_) {
            ending_ = true;
            emit quitRequested();
        }
        return;
    }
    event->ignore();
}

bool MDIMain::eventFilter(QObject* watched, QEvent* event) {
    // F1 on a highlighted menu item opens that item's help topic.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        qobject_cast<QMenu*>(watched) && hovered_ && hovered_->property(kHelpTopic).isValid()) {
        const int topic = hovered_->property(kHelpTopic).toInt();
        static_cast<QMenu*>(watched)->close();
        for (QMenu* m : menuBar()->findChildren<QMenu*>())
            m->close();
        commands_->showHelpTopic(topic);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace qv
