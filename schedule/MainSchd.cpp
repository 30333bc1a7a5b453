/*
 * Shows the week's schedule between a summary line and a strip of daily labour percentages, and
 * turns mouse and keyboard input into schedule commands. Four table views share one model and one
 * selection: the main grid scrolls, and three frozen views cover its first column, its first rows
 * and the corner where they cross. A newly chosen cell is written to ctx_.grid, which the commands
 * then work from. Signals of ctx_.grid come back the other way and refill the labels, which are
 * then measured and placed again, because their widths depend on their texts.
 */
#include "schedule/MainSchd.h"

#include "model/regional.h"
#include "model/tables.h"
#include "program/Twips.h"
#include "program/command_state.h"
#include "program/context.h"
#include "program/schedule_grid.h"
#include "schedule/FindEmp.h"
#include "schedule/ScheduleModel.h"
#include "schedule/TimeChng.h"
#include "schedule/WeekUndo.h"
#include "schedule/file_commands.h"
#include "schedule/grid_build.h"
#include "schedule/grid_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace qv {

namespace {

int Px(int twips, double scale) {
    return TwipsToPixels(twips, scale);
}

// The rows above the employees that stay in sight: the dates, the
// requirements and the coverage.
constexpr int kFrozenRows = 3;

// The grid. Column 0 of a second view lies over this one's first column and
// scrolls only up and down with it; a third view lies over the first rows
// and scrolls only sideways, a fourth holds their labels in the corner. This
// view keeps its cursor out from under them.
class GridView final : public QTableView {
public:
    explicit GridView(QWidget* parent) : QTableView(parent) {}
    QTableView* fixed = nullptr;
    QTableView* top = nullptr;
    QTableView* corner = nullptr;

    // Adds up the real heights of at most three rows, fewer when the model is shorter, and gives 0
    // without a model. With rows of 22 pixels the band is 66 pixels high.
    int frozenHeight() const {
        int h = 0;
        for (int r = 0; r < std::min(kFrozenRows, model() ? model()->rowCount() : 0); ++r)
            h += rowHeight(r);
        return h;
    }

    // Lays the frozen views over the grid, in the grid's own coordinates since they are its
    // children. The name column keeps its heading, so it starts at the frame and is a heading
    // taller than the viewport. The other two have theirs hidden and start below the grid's
    // heading. In a low window the band is cut to the viewport, so it does not run over the scroll
    // bar. Must run again whenever the viewport changes size.
    void placeFixed() {
        if (!fixed)
            return;
        const int left = verticalHeader()->width() + frameWidth();
        const int header = horizontalHeader()->height();
        fixed->setGeometry(left, frameWidth(), columnWidth(0), viewport()->height() + header);
        const int band = std::min(frozenHeight(), viewport()->height());
        if (top)
            top->setGeometry(left, frameWidth() + header, viewport()->width(), band);
        if (corner)
            corner->setGeometry(left, frameWidth() + header, std::min(columnWidth(0), viewport()->width()),
                                band);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTableView::resizeEvent(event);
        placeFixed();
    }
    // The keyboard going up into the frozen rows (Ctrl+Home, Page Up) brings
    // back the first employees.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const QModelIndex next = QTableView::moveCursor(action, modifiers);
        // scrollTo keeps the vertical position for the frozen rows, so without this step the
        // cursor would reach them while the employees stayed scrolled away.
        if (next.isValid() && next.row() < kFrozenRows)
            verticalScrollBar()->setValue(0);
        return next;
    }
    // The current cell in full sight, never under the frozen name column or
    // the frozen rows; a name cell (Ctrl+Home) brings back the first days.
    void scrollTo(const QModelIndex& index, ScrollHint hint) override {
        if (!index.isValid())
            return;
        if (index.row() < kFrozenRows) {
            // In sight wherever the grid stands: a click there keeps it.
            const int keep = verticalScrollBar()->value();
            QTableView::scrollTo(index, hint);
            verticalScrollBar()->setValue(keep);
        } else {
            // The base class knows nothing of the band and takes a row beneath it for visible. The
            // loop therefore scrolls back a step at a time until the row clears the band. With a
            // band of 66 pixels and rows of 22, a row at top 0 moves to 22, 44 and 66, and stops
            // there. At scroll position 0 the rows below the frozen ones are clear of the band
            // anyway, so the loop can end.
            QTableView::scrollTo(index, hint);
            const int band = frozenHeight();
            while (visualRect(index).top() < band && verticalScrollBar()->value() > 0)
                verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
        }
        if (index.column() == 0) {
            horizontalScrollBar()->setValue(0);
            return;
        }
        const int frozen = fixed ? fixed->columnWidth(0) : 0;
        const QRect cell = visualRect(index);
        // The same for the name column, in one move: with names 120 pixels wide and a cell
        // starting at 90, the bar goes back by 30 and the cell starts at 120. This counts in
        // pixels, so it relies on the grid's ScrollPerPixel mode.
        if (cell.left() < frozen)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozen - cell.left()));
    }
};

// Where a menu opened from the keyboard shows: at the current cell, or the
// grid's corner when there is none.
QPoint CellMenuPoint(QTableView* grid) {
    // Without a current cell visualRect gives an empty rectangle, which is not valid, and the
    // viewport's top left corner is used.
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QPoint local = cell.isValid() ? cell.center() : QPoint(0, 0);
    return grid->viewport()->mapToGlobal(local);
}

// Settings shared by the grid and the frozen views. Row heights and column widths are fixed for
// the user, because a frozen cell must lie exactly over the grid's cell beneath it; resizing one
// view alone would pull them apart.
void SetUpView(QTableView* view) {
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTextElideMode(Qt::ElideNone);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

MainSchd::MainSchd(Context& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), model_(new ScheduleModel(ctx.grid, this)) {
    setObjectName(QStringLiteral("MainSchd"));
    ScheduleWindowLoad(ctx_);

    const double scale = TwipScale(fontMetrics());
    summaryHeight_ = Px(600, scale);

    // The summary line: three captions and three bordered values, left to
    // right; layoutSummary places them.
    struct Caption {
        const char* name;
        const char* text;
        int left;
    };
    const Caption captions[] = {{"Label1_0", "Payroll:", 240},
                                {"Label1_2", "Budget:", 1080},
                                {"Label1_1", "Actual:", 3120},
                                {"Label1_3", "Variance:", 5040}};
    const std::array<int, 3> valueLeft{1920, 3840, 6000};
    for (size_t i = 0; i < values_.size(); ++i) {
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("Label2_%1").arg(i));
        value->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        value->setAutoFillBackground(true);
        value->setBackgroundRole(QPalette::Base);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextFormat(Qt::PlainText);
        value->setContentsMargins(4, 0, 4, 0);
        values_[i] = value;
    }
    // Counts the values separately from the captions, as "Payroll:" has none: "Budget:" takes
    // values_[0], "Actual:" values_[1] and "Variance:" values_[2].
    size_t v = 0;
    for (const Caption& c : captions) {
        auto* label = new QLabel(QLatin1String(c.text), this);
        label->setObjectName(QLatin1String(c.name));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (c.left == 240) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // The order of summary_ must run from left to right, since layoutSummary moves each piece
        // clear of the one before it. The last number is the least width in twips; 0 leaves the
        // width to the text.
        summary_.push_back({label, c.left, 0});
        // Each caption but "Payroll:" names the value after it.
        if (c.left != 240) {
            label->setBuddy(values_[v]);
            summary_.push_back({values_[v], valueLeft[v], 1095});
            ++v;
        }
    }
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    overIcon_ = new QLabel(this);
    overIcon_->setObjectName(QStringLiteral("OverBudgetIcon"));
    overIcon_->setPixmap(warning.pixmap(iconSize, iconSize));
    overIcon_->setAlignment(Qt::AlignCenter);
    summary_.push_back({overIcon_, 7200, 300});
    over_ = new QLabel(QStringLiteral("Over budget"), this);
    over_->setObjectName(QStringLiteral("OverBudget"));
    over_->setTextFormat(Qt::PlainText);
    over_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = over_->font();
    bold.setBold(true);
    over_->setFont(bold);
    summary_.push_back({over_, 7500, 0});
    auto* labourCaption = new QLabel(QStringLiteral("&Labour:"), this);
    labourCaption->setObjectName(QStringLiteral("LabourCaption"));
    // Marks where the labour pieces begin, after the nine payroll pieces, so this is 9.
    // layoutSummary moves everything from here on to a second line when the window is narrow; a
    // new payroll piece belongs above this line.
    labourFirst_ = summary_.size();
    summary_.push_back({labourCaption, 8900, 0});
    labourWeek_ = new QLabel(this);
    labourWeek_->setObjectName(QStringLiteral("LabourWeek"));
    labourWeek_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    labourWeek_->setAutoFillBackground(true);
    labourWeek_->setBackgroundRole(QPalette::Base);
    labourWeek_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labourWeek_->setTextFormat(Qt::PlainText);
    labourWeek_->setContentsMargins(4, 0, 4, 0);
    // A label takes no focus by default. With it, the caption's Alt+L can move here, and Tab
    // reaches the figure for a screen reader to speak.
    labourWeek_->setFocusPolicy(Qt::TabFocus);
    labourCaption->setBuddy(labourWeek_);
    summary_.push_back({labourWeek_, 9700, 1095});
    aboveIcon_ = new QLabel(this);
    aboveIcon_->setObjectName(QStringLiteral("AboveTargetIcon"));
    aboveIcon_->setPixmap(warning.pixmap(iconSize, iconSize));
    aboveIcon_->setAlignment(Qt::AlignCenter);
    summary_.push_back({aboveIcon_, 10900, 300});
    above_ = new QLabel(QStringLiteral("Above target"), this);
    above_->setObjectName(QStringLiteral("AboveTarget"));
    above_->setTextFormat(Qt::PlainText);
    above_->setFont(bold);
    summary_.push_back({above_, 11200, 0});
    // The grid is not made yet at this point, so this call only places the labels; the test of
    // grid_ in layoutSummary keeps it from placing the rest.
    layoutSummary();

    labourDays_ = new QWidget(this);
    labourDays_->setObjectName(QStringLiteral("LabourDays"));
    labourDays_->setAccessibleName(QStringLiteral("Labour percentage by day"));
    for (size_t i = 0; i < labourDay_.size(); ++i) {
        auto* label = new QLabel(labourDays_);
        label->setObjectName(QStringLiteral("LabourDay_%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(4, 0, 4, 0);
        labourDay_[i] = label;
    }
    // Element 0 is the caption under the name column. Elements 1 to 7 are the days, numbered like
    // the grid's columns.
    labourDay_[0]->setText(QStringLiteral("Labour %"));
    QFont boldCaption = labourDay_[0]->font();
    boldCaption.setBold(true);
    labourDay_[0]->setFont(boldCaption);

    auto* grid = new GridView(this);
    grid_ = grid;
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setAccessibleName(QStringLiteral("Schedule"));
    SetUpView(grid_);
    model_->setMarkIcon(warning);
    grid_->setModel(model_);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Frozen cells look like the headings, apart from the cells one edits.
    const QString frozenLook = QStringLiteral(
        "QTableView::item { background: palette(window); }"
        "QTableView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
    const auto frozenView = [&](const char* name, const QString& accessibleName, const QString& border) {
        // A child of the grid itself and not of its viewport, so scrolling the grid's contents
        // does not carry it away.
        auto* view = new QTableView(grid_);
        view->setObjectName(QLatin1String(name));
        view->setAccessibleName(accessibleName);
        SetUpView(view);
        view->setModel(model_);
        // Must follow setModel, which gives the view a selection model of its own. Sharing the
        // grid's makes a click in a frozen view move the one current cell, and currentChanged
        // below hears of it.
        view->setSelectionModel(grid_->selectionModel());
        // Keyboard focus stays with the grid, whose cursor movement and scrolling take account of
        // the frozen parts.
        view->setFocusPolicy(Qt::NoFocus);
        // The grid brings the current cell into sight and the frozen views
        // follow it; scrolling of their own would drag it along.
        view->setAutoScroll(false);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        view->setStyleSheet(QStringLiteral("QTableView { %1 }").arg(border) + frozenLook);
        return view;
    };
    fixed_ = frozenView("Grid1Fixed", QStringLiteral("Employees"),
                        QStringLiteral("border-right: 1px solid palette(mid);"));
    // The rows above the employees follow the grid sideways only; their
    // labels in the corner not at all.
    top_ = frozenView("Grid1Top", QStringLiteral("Dates, requirements and coverage"),
                      QStringLiteral("border-bottom: 1px solid palette(mid);"));
    // The headings in sight above these rows are the grid's own and those of the name column, so
    // the band shows none.
    top_->horizontalHeader()->hide();
    top_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    corner_ = frozenView(
        "Grid1Corner", QStringLiteral("Department and row labels"),
        QStringLiteral("border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid);"));
    corner_->horizontalHeader()->hide();
    grid->fixed = fixed_;
    grid->top = top_;
    grid->corner = corner_;
    // Stacking order matters where the views overlap: the name column over the grid's contents,
    // the top rows over the name column, and the corner last, since it covers the place where both
    // cross.
    grid_->viewport()->stackUnder(fixed_);
    top_->raise();
    corner_->raise();
    // Needs all four views, and sets their columns alike before the unwanted ones are hidden.
    sizeColumns();
    for (int c = 1; c < ScheduleGrid::kColumns; ++c) {
        fixed_->setColumnHidden(c, true);
        corner_->setColumnHidden(c, true);
    }
    // The last column has no heading and never holds anything.
    grid_->setColumnHidden(ScheduleGrid::kColumns - 1, true);
    top_->setColumnHidden(ScheduleGrid::kColumns - 1, true);
    for (QTableView* view : {fixed_, top_, corner_})
        view->show();

    // The frozen views must stay as large as the grid's visible part, which
    // changes when the grid's scroll bars come and go.
    for (QScrollBar* bar : {grid_->horizontalScrollBar(), grid_->verticalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, [grid] { grid->placeFixed(); });
    // The bars are tied in both directions, so that either view may be scrolled. This does not go
    // round for ever, because a scroll bar sends valueChanged only when its value really changes.
    connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, grid_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(top_->horizontalScrollBar(), &QScrollBar::valueChanged, grid_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(),
            &QScrollBar::setValue);
    // The wheel over a frozen band turns the grid, never the band's own rows.
    for (QTableView* view : {top_, corner_})
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view->verticalScrollBar(),
                [view](int value) {
                    if (value != 0)
                        view->verticalScrollBar()->setValue(0);
                });
    // Connected after setModel, which replaces the selection model; another setModel on the grid
    // would leave this connection with the old one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { currentChanged(current); });
    // Three filters for each view: the viewport receives the mouse in the cells, the heading's
    // viewport the mouse in the headings, and the view itself the keys.
    for (QTableView* view : frozenAndGrid()) {
        connect(view, &QTableView::clicked, this, &MainSchd::cellClicked);
        view->viewport()->installEventFilter(this);
        view->horizontalHeader()->viewport()->installEventFilter(this);
        view->installEventFilter(this);
    }

    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &MainSchd::placeLabourDays);
    // A week built anew may be another week, of another department.
    connect(&ctx_.grid, &ScheduleGrid::reset, this, &MainSchd::reloadSales);
    connect(&ctx_.grid, &ScheduleGrid::captionChanged, this, &MainSchd::reloadSales);
    reloadSales();
    connect(&ctx_.grid, &ScheduleGrid::summaryChanged, this, &MainSchd::showSummary);
    connect(&ctx_.grid, &ScheduleGrid::captionChanged, this, &MainSchd::showCaption);
    // The signals report later changes only, so the first texts are fetched here.
    showSummary();
    showCaption(ctx_.grid.caption());
}

MainSchd::~MainSchd() = default;

// Gives all four views the same row heights and column widths, which keeps the frozen cells over
// the grid's cells. A font 16 pixels high makes rows of 22 and headings of 24. A column whose
// width in twips is 0 or less keeps the width it has.
void MainSchd::sizeColumns() {
    const double scale = TwipScale(fontMetrics());
    const int rowHeight = fontMetrics().height() + 6;
    for (QTableView* view : frozenAndGrid()) {
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
        view->verticalHeader()->setMinimumSectionSize(rowHeight);
        view->horizontalHeader()->setFixedHeight(rowHeight + 2);
        for (int c = 0; c < ScheduleGrid::kColumns; ++c) {
            const int twips = GridColumnWidth(c);
            if (twips > 0)
                view->setColumnWidth(c, Px(twips, scale));
        }
    }
}

void MainSchd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Comes first because it may change summaryHeight_, which placeParts reads. It calls
    // placeParts itself only when that height changes, so the second call is needed for an
    // ordinary change of size.
    layoutSummary();
    placeParts();
}

// Shares out the height: the summary on top, the strip at the bottom, the grid between them. With
// a height of 600, a summary of 40 and a strip of 24, the grid gets 536 and the strip starts at
// 576. In a window too low for all three the grid shrinks to 0 and the strip stays below the
// summary instead of covering it.
void MainSchd::placeParts() {
    const int strip = labourStripHeight();
    grid_->setGeometry(0, summaryHeight_, std::max(0, width()),
                       std::max(0, height() - summaryHeight_ - strip));
    labourDays_->setGeometry(0, std::max(summaryHeight_, height() - strip), std::max(0, width()), strip);
    // The cast holds because the constructor makes grid_ a GridView. The frozen views are placed
    // before the day labels, which take their positions from the grid's columns.
    static_cast<GridView*>(grid_)->placeFixed();
    placeLabourDays();
}

int MainSchd::labourStripHeight() const {
    return fontMetrics().height() + 8;
}

void MainSchd::reloadSales() {
    // A database that cannot be read leaves the figures not known; the
    // dialogs that write to it say why.
    const Result<WeekSalesPlan> plan = LoadWeekSales(ctx_);
    // A failed read puts an empty plan in place, so that the figures of the week shown before do
    // not stay under the new one.
    plan_ = plan ? *plan : WeekSalesPlan{};
    showLabour();
}

// Works the percentages out again from the times in ctx_.t and the sales kept in plan_, without
// loading the sales anew. That lets showSummary call it at each change of the totals, while
// reloadSales is for a change of week.
void MainSchd::showLabour() {
    const LabourFigures f = WeekLabour(ctx_.t, plan_.sales, plan_.target);
    const Regional& regional = ctx_.regional;
    const QString week = LabourPercentText(f.weekPercent, regional);
    const QString note = AboveTargetNote(f.weekPercent, f.target, regional);
    labourWeek_->setText(week);
    labourWeek_->setAccessibleName(QStringLiteral("Labour percentage of sales: ") + week);
    labourWeek_->setToolTip(f.target ? QStringLiteral("Target: ") + LabourPercentText(f.target, regional)
                                     : QString());
    labourWeek_->setAccessibleDescription(note);
    // An empty note means not above the target. The same note decides whether the icon and the
    // words show, and serves as their tooltip.
    for (QLabel* label : {aboveIcon_, above_}) {
        label->setVisible(!note.isEmpty());
        label->setToolTip(note);
    }
    above_->setAccessibleName(note);
    const QColor above(0xB0, 0x00, 0x00);
    const QDate sunday = WeekStartDate(ctx_.t.WeekStart);
    for (size_t d = 0; d < 7; ++d) {
        // Shifted by one past the caption: d = 0, Sunday, goes to labourDay_[1].
        QLabel* label = labourDay_[d + 1];
        const QString text = LabourPercentText(f.dayPercent[d], regional);
        const QString dayNote = AboveTargetNote(f.dayPercent[d], f.target, regional);
        // Above the target: bold and a sign beside the figure, not colour alone.
        label->setText(dayNote.isEmpty() ? text : text + QStringLiteral(" !"));
        QFont font = label->font();
        font.setBold(!dayNote.isEmpty());
        label->setFont(font);
        QPalette palette = label->palette();
        // The normal colour comes from this window's palette and not the label's, which may still
        // hold the red of an earlier call.
        palette.setColor(QPalette::WindowText,
                         dayNote.isEmpty() ? this->palette().color(QPalette::WindowText) : above);
        label->setPalette(palette);
        // Day names are English whatever the system's language, like the other texts here. When
        // the week's start is no valid date, the heading of the day's column stands in.
        const QString day = sunday.isValid()
                                ? QLocale::c().dayName(sunday.addDays(static_cast<qint64>(d)).dayOfWeek())
                                : GridHeading(static_cast<int>(d) + 1);
        label->setAccessibleName(QStringLiteral("Labour percentage, %1: %2").arg(day, text));
        label->setAccessibleDescription(dayNote);
        label->setToolTip(dayNote);
    }
    // The new texts may be wider or narrower and the marks may have come or gone, so both rows of
    // labels are placed again.
    layoutSummary();
    placeLabourDays();
}

// Sets each day's label under its column. It runs on every sideways scroll as well as on resizing
// and on new figures.
void MainSchd::placeLabourDays() {
    if (!labourDays_)
        return;
    const int height = labourDays_->height();
    const int left = grid_->frameWidth();
    const int name = grid_->columnWidth(0);
    labourDay_[0]->setGeometry(left, 0, name, height);
    for (int d = 1; d <= 7; ++d) {
        QLabel* label = labourDay_[static_cast<size_t>(d)];
        // At its day's column as the grid scrolls sideways; a day scrolled
        // under the frozen names is out of sight there too.
        const int x = left + grid_->columnViewportPosition(d);
        // A text wider than its column gets the room it needs rather than being cut.
        const int width = std::max(grid_->columnWidth(d), label->sizeHint().width());
        label->setGeometry(x, 0, width, height);
        // A day partly under the names is hidden whole, so its figure cannot run over the caption.
        // With a frame of 1 and names 120 wide, a label at 121 shows and one at 120 does not.
        label->setVisible(x >= left + name && x < labourDays_->width());
    }
}

// Copies the chosen cell to ctx_.grid, turning the model's row into the grid's own row number;
// columns need no change. This comes before UpdateEditCommands, which is given ctx_. When the
// selection loses its current cell, the last one is kept.
void MainSchd::currentChanged(const QModelIndex& current) {
    if (!current.isValid())
        return;
    ctx_.grid.currentRow = ScheduleModel::GridRow(current.row());
    ctx_.grid.currentCol = current.column();
    UpdateEditCommands(ctx_);
}

// Acts on the current cell in ctx_.grid, so the caller must have made the clicked cell current
// first. Change Times is carried out here; the other items are sent on through commandChosen for
// the receiver to carry out.
void MainSchd::showContextMenu(const QPoint& globalPos) {
    const bool onDay = IsEmployeeDayCell(ctx_, ctx_.grid.currentRow, ctx_.grid.currentCol);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("GridMenu"));
    QAction* change = menu.addAction(QStringLiteral("C&hange Times..."));
    change->setObjectName(QStringLiteral("GridChangeTimes"));
    change->setEnabled(onDay);
    menu.addSeparator();
    struct Item {
        const char* name;
        const char* text;
        Command command;
        QKeySequence::StandardKey key;
    };
    const Item items[] = {
        {"GridCut", "Cu&t", Command::Cut, QKeySequence::Cut},
        {"GridCopy", "&Copy", Command::Copy, QKeySequence::Copy},
        {"GridPaste", "&Paste", Command::Paste, QKeySequence::Paste},
        {"GridDelete", "&Delete", Command::Delete, QKeySequence::Delete},
    };
    std::vector<std::pair<QAction*, Command>> commands;
    for (const Item& item : items) {
        QAction* a = menu.addAction(QLatin1String(item.text));
        a->setObjectName(QLatin1String(item.name));
        // Enabled as the command state stands when the menu opens; it is not followed while the
        // menu is up.
        a->setEnabled(ctx_.commands.enabled(item.command));
        // Shown as a reminder; the Edit menu's items own the keys.
        a->setShortcut(QKeySequence(item.key));
        a->setShortcutContext(Qt::WidgetShortcut);
        commands.emplace_back(a, item.command);
    }
    // Waits until the menu closes, and gives null when it is dismissed without a choice.
    QAction* chosen = menu.exec(globalPos);
    if (!chosen)
        return;
    if (chosen == change) {
        doubleClicked();
        return;
    }
    for (const auto& [action, command] : commands) {
        if (action == chosen)
            emit commandChosen(command);
    }
}

void MainSchd::cellClicked() {
    GridClick(ctx_);
}

void MainSchd::findEmployee() {
    FindEmp find(ctx_, this);
    find.setText(lastFind_);
    const int answer = find.exec();
    // Kept after Cancel too, so that the text typed is offered the next time either way.
    lastFind_ = find.text();
    if (answer != QDialog::Accepted)
        return;
    // Keeps the day the user was on; from the name column, column 0, it goes to column 1, the
    // first day.
    const int col = ctx_.grid.currentCol >= 1 ? ctx_.grid.currentCol : 1;
    const QModelIndex index = model_->index(ScheduleModel::ModelRow(find.foundRow()), col);
    // Sets off currentChanged, which writes the found row to ctx_.grid. foundRow is a grid row and
    // has to be turned into the model's row first.
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(index);
    grid_->setFocus();
}

// Opens Change Times for the current cell. The whole edit is wrapped in one function so that
// undo_, when there is one, can take it as a single named step; without it the edit runs directly.
// The dialog is itself passed as a function and opens only if GridDoubleClick calls it. weekEdited
// is sent afterwards in each case, even when the dialog was cancelled, so a receiver must not take
// it as proof of a change.
void MainSchd::doubleClicked() {
    const auto change = [this] {
        GridDoubleClick(ctx_, [this] {
            TimeChng dialog(ctx_, this);
            dialog.exec();
        });
    };
    if (undo_)
        undo_->record(QStringLiteral("Change Times"), change);
    else
        change();
    emit weekEdited();
}

// Receives the events of all four views before they do. Returning true ends an event here; the
// rest go on to the view as usual.
bool MainSchd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QPoint at = menuEvent->globalPos();
        if (menuEvent->reason() == QContextMenuEvent::Mouse) {
            // The cell under the pointer becomes the one the menu acts on.
            for (QTableView* view : frozenAndGrid()) {
                if (watched != view->viewport())
                    continue;
                // The event's position is relative to the viewport that received it, so that same
                // view must look up the cell. On a heading or an empty area no cell is found, and
                // the menu acts on the current one.
                const QModelIndex index = view->indexAt(menuEvent->pos());
                if (index.isValid())
                    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            }
        } else {
            at = CellMenuPoint(grid_);
        }
        showContextMenu(at);
        return true;
    }
    // The wheel over the frozen rows turns the grid.
    if (event->type() == QEvent::Wheel && (watched == top_->viewport() || watched == corner_->viewport())) {
        // The grid's viewport has this filter too, but there watched is neither of the two frozen
        // viewports, so the event passes through to the grid and does not come round again.
        QCoreApplication::sendEvent(grid_->viewport(), event);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Anywhere in the grid, headings and empty area included.
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (QTableView* view : frozenAndGrid()) {
            if (watched == view->viewport()) {
                const QModelIndex index = view->indexAt(mouse->position().toPoint());
                if (index.isValid())
                    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            }
        }
        // Runs after the cell under the pointer has become current, since the edit works on
        // ctx_.grid's cell. A double-click on a heading or an empty area therefore edits the cell
        // that was current before.
        doubleClicked();
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == grid_ || watched == fixed_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Copying is the Edit menu's; the view's own copy of any cell is not.
        if (key->matches(QKeySequence::Copy))
            return true;
        // The keyboard's click and double-click on the current cell: moving
        // alone leaves the Edit commands as they are.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            showContextMenu(CellMenuPoint(grid_));
            return true;
        }
        // The keypad's Enter arrives with KeypadModifier, so that is let through. With Ctrl, Alt
        // or Shift held these keys go on to the view.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
                case Qt::Key_Space:
                    cellClicked();
                    return true;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_F2:
                    doubleClicked();
                    return true;
                case Qt::Key_Menu:
                    showContextMenu(CellMenuPoint(grid_));
                    return true;
                default:
                    break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Refills the three amounts in the order of values_: budget, actual, variance. Each mark, when
// there is one, becomes the tooltip and the spoken description of its amount.
void MainSchd::showSummary() {
    // A screen reader names each amount by its caption ("Payroll budget:
    // $1,000.00"), as the eye reads the strip.
    const std::array<const char*, 3> names{"Payroll budget", "Actual payroll", "Variance"};
    for (size_t i = 0; i < values_.size(); ++i) {
        const QString& text = ctx_.grid.summary(static_cast<int>(i));
        values_[i]->setText(text);
        values_[i]->setAccessibleName(QLatin1String(names[i]) + QStringLiteral(": ") + text);
        const QString& mark = ctx_.grid.summaryMark(static_cast<int>(i));
        values_[i]->setToolTip(mark);
        values_[i]->setAccessibleDescription(mark);
    }
    // The variance's mark doubles as the sign of being over budget: when it is not empty the
    // amount turns red and the icon and words appear.
    const QString& overBudget = ctx_.grid.summaryMark(2);
    QPalette variance = values_[2]->palette();
    // With Base as its background role the label draws its text in the Text role, so setting
    // WindowText alone would not colour it. The normal colours come from the window's palette, as
    // the label's own may still be red.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        variance.setColor(role, overBudget.isEmpty() ? palette().color(role) : QColor(0xB0, 0x00, 0x00));
    values_[2]->setPalette(variance);
    for (QLabel* label : {overIcon_, over_}) {
        label->setVisible(!overBudget.isEmpty());
        label->setToolTip(overBudget);
    }
    over_->setAccessibleName(overBudget);
    // Ends in layoutSummary, which also gives the new amounts above the room they need.
    showLabour();
}

// Each piece keeps its place and width from the layout unless the text
// before it, or its own amount, needs more room: a cut "($162,134.00)"
// would read as a gain. The labour figures, which the payroll's line does
// not leave room for in a narrow window, go to a line of their own below
// it, in the same order and spacing, rather than past the right edge.
void MainSchd::layoutSummary() {
    const double scale = TwipScale(fontMetrics());
    const int top = Px(120, scale);
    const int height = Px(300, scale);
    const int gap = Px(60, scale);
    // Places the pieces from one index up to another and returns the right edge of the last one
    // taking room. right is the edge to stay clear of, with 0 for none. Without apply it only
    // measures, which lets the caller try a line before choosing it.
    const auto place = [&](size_t from, size_t to, int right, int line, int shiftTwips, bool apply) {
        for (size_t i = from; i < to; ++i) {
            const SummaryPiece& piece = summary_[i];
            QLabel* label = piece.label;
            const QMargins m = label->contentsMargins();
            const int needed = label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right() +
                               2 * label->frameWidth() + 2;
            const int width = std::max(piece.widthTwips > 0 ? Px(piece.widthTwips, scale) : 0, needed);
            // At 15 twips to the pixel the budget's value starts at 128 and is at least 73 wide,
            // ending at 201; "Actual:" keeps its place at 208. Should the amount need 140, it ends
            // at 268, and the caption moves to 272, one gap of 4 further.
            const int left = std::max(Px(piece.leftTwips - shiftTwips, scale), right > 0 ? right + gap : 0);
            if (apply)
                label->setGeometry(left, top + line * (height + gap), width, height);
            // A mark not shown takes no room.
            if (!label->isHidden() || i == 0)
                right = left + width;
        }
        return right;
    };
    const int payroll = place(0, labourFirst_, 0, 0, 0, true);
    // A trial run: the labour pieces are measured as if they followed the payroll's on one line,
    // and wrap when their right edge would pass the window's.
    const bool wrap = labourFirst_ > 0 && labourFirst_ < summary_.size() &&
                      place(labourFirst_, summary_.size(), payroll, 0, 0, false) > width();
    // The shift brings the first labour caption under "Payroll:": 8900 - 240 = 8660 twips, which
    // takes the caption to 240 and its value from 9700 to 1040. right starts at 0 again, because
    // nothing stands before them on the second line.
    if (wrap)
        place(labourFirst_, summary_.size(), 0, 1,
              summary_[labourFirst_].leftTwips - summary_.front().leftTwips, true);
    else
        place(labourFirst_, summary_.size(), payroll, 0, 0, true);
    // At 15 twips to the pixel this is 40, or 64 with a second line of 20 and its gap of 4. The
    // other parts are moved only when the height differs; placeParts does not call back here, so
    // the two cannot chase each other.
    const int wanted = Px(600, scale) + (wrap ? height + gap : 0);
    if (wanted != summaryHeight_) {
        summaryHeight_ = wanted;
        if (grid_)
            placeParts();
    }
}

void MainSchd::showCaption(const QString& caption) {
    setWindowTitle(caption);
}

// A refused request keeps the window open. programEnd is sent only once the close is accepted, so
// its receiver need not ask again.
void MainSchd::closeEvent(QCloseEvent* event) {
    if (!CloseRequest(ctx_)) {
        event->ignore();
        return;
    }
    event->accept();
    emit programEnd();
}

}  // namespace qv
