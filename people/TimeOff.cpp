/*
 * Lists, adds and removes dated periods off, writing each change to the database at once, so there
 * is no OK or Cancel. ShowTimeOff opens the database, runs the dialog and then refreshes the open
 * week. The constructor fixes the employees in ids_; after it and after each change, fill()
 * rereads the periods, keeps those of the listed employees and resets the table model. Periods
 * holds no data of its own: it reads the dialog's periods_ and names_, so a row number is also an
 * index into periods_.
 */
#include "people/TimeOff.h"

#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "people/PeopleWidgets.h"
#include "program/context.h"
#include "program/database.h"
#include "program/prompts.h"
#include "schedule/week_time_off.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace qv {

namespace {

// The longest note kept; enough for a reason, short enough to read in a
// tool tip.
constexpr int kNoteLength = 120;

}  // namespace

// The periods as the list shows them; a model, as a department of thousands
// may have many.
class TimeOff::Periods final : public QAbstractTableModel {
public:
    Periods(const TimeOff& owner, QObject* parent) : QAbstractTableModel(parent), owner_(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no children, so a valid parent has no rows; the same holds for the columns.
        return parent.isValid() ? 0 : static_cast<int>(owner_.periods_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Screen readers get the same text as the display; other roles fall back to the view's
        // defaults.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        const TimeOffPeriod& p = owner_.periods_[static_cast<size_t>(index.row())];
        switch (index.column()) {
            case 0: {
                // The period stores only the employee's id; the name comes from the map fill()
                // builds, and an id not in it shows as empty text.
                const auto name = owner_.names_.find(p.empId);
                return name == owner_.names_.end() ? QString() : name->second;
            }
            case 1:
                return owner_.ctx_.regional.shortDate(p.first);
            case 2:
                return owner_.ctx_.regional.shortDate(p.last);
            case 3:
                return TimeOffKindName(p.kind);
            default:
                return p.note;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kHeadings[] = {"Employee", "From", "To", "Kind", "Note"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4)
            return {};
        return QString::fromLatin1(kHeadings[section]);
    }
    // To be called once periods_ has been rebuilt. The reset makes the view drop its selection and
    // current row, so callers select a row afterwards.
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    const TimeOff& owner_;
};

TimeOff::TimeOff(Context& ctx, Database& db, std::optional<int> empId, QWidget* parent)
    : QDialog(parent), ctx_(ctx), db_(db) {
    setObjectName(QStringLiteral("TimeOff"));
    setWindowTitle(QStringLiteral("Time Off"));
    const Tables& t = ctx_.t;

    // The employees listed: the one asked for, else those of the open week's
    // department (everyone without a week), archived ones left out.
    std::vector<const EmployeeRecord*> shown;
    // The count is held between 0 and the table's size: a count of -1 gives 0, and 50 with 40
    // records gives 40.
    const size_t n = std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size());
    for (size_t i = 0; i < n; ++i) {
        const EmployeeRecord& r = t.EmpTable[i];
        if (IsNoEmployee(r))
            continue;
        // An employee asked for by id is listed whatever the department and even if archived;
        // those two tests apply only to the general list.
        if (empId ? r.empId == *empId
                  : !t.ArchivedIds.contains(r.empId) && (!t.WeekOpen || r.dept == t.SchedDept))
            shown.push_back(&r);
    }
    // Sorted by the displayed name without regard to case; employees with equal names stay in
    // table order. Pointers are sorted, so the table itself is left as it was.
    std::stable_sort(shown.begin(), shown.end(), [](const EmployeeRecord* a, const EmployeeRecord* b) {
        return DisplayName(*a).compare(DisplayName(*b), Qt::CaseInsensitive) < 0;
    });

    employee_ = new QComboBox(this);
    employee_->setObjectName(QStringLiteral("cboEmployee"));
    employee_->setAccessibleName(QStringLiteral("Employee"));
    QStringList names;
    names.reserve(static_cast<qsizetype>(shown.size()));
    for (const EmployeeRecord* r : shown) {
        // ids_ and the entries of the choice are filled in step: entry i belongs to ids_[i]. add()
        // and fill() rely on this, so the choice must not be sorted or changed on its own.
        ids_.push_back(r->empId);
        names << DisplayName(*r).trimmed();
    }
    employee_->addItems(names);
    // With one employee asked for there is nothing to choose, so the name is only shown.
    employee_->setEnabled(!empId && !ids_.empty());
    from_ = new QDateEdit(QDate::currentDate(), this);
    from_->setObjectName(QStringLiteral("dtpFrom"));
    from_->setAccessibleName(QStringLiteral("First day off"));
    from_->setCalendarPopup(true);
    to_ = new QDateEdit(QDate::currentDate(), this);
    to_->setObjectName(QStringLiteral("dtpTo"));
    to_->setAccessibleName(QStringLiteral("Last day off"));
    to_->setCalendarPopup(true);
    // A new first day after the last one moves the last along: a period of
    // one day needs a single entry.
    connect(from_, &QDateEdit::dateChanged, this, [this](QDate d) {
        // Moving From to the 10th with To on the 5th sets To to the 10th; moving From back to the
        // 1st leaves To alone.
        if (to_->date() < d)
            to_->setDate(d);
    });
    // The user's short date form, with the year in full so that a typed
    // date never lands in another century.
    QString format = ctx_.regional.dateLocale().dateFormat(QLocale::ShortFormat);
    // "dd/MM/yy" becomes "dd/MM/yyyy". The test is needed because replacing in a form that already
    // has "yyyy" would double it to eight letters.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    for (QDateEdit* edit : {from_, to_}) {
        edit->setLocale(ctx_.regional.dateLocale());
        edit->setDisplayFormat(format);
    }
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("cboKind"));
    kind_->setAccessibleName(QStringLiteral("Kind of time off"));
    // Each entry carries its kind as an int, which add() casts back, so the order of the entries
    // does not matter.
    for (TimeOffKind k : kTimeOffKinds)
        kind_->addItem(TimeOffKindName(k), static_cast<int>(k));
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("txtNote"));
    note_->setAccessibleName(QStringLiteral("Note"));
    note_->setMaxLength(kNoteLength);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Employee:"), employee_);
    form->addRow(QStringLiteral("&From:"), from_);
    form->addRow(QStringLiteral("&To:"), to_);
    form->addRow(QStringLiteral("&Kind:"), kind_);
    form->addRow(QStringLiteral("&Note:"), note_);

    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    add->setObjectName(QStringLiteral("cmdAdd"));
    // Without employees there is nobody to add a period for; ids_ does not change later, so this
    // is set once.
    add->setEnabled(!ids_.empty());
    remove_ = new QPushButton(QStringLiteral("&Remove"), this);
    remove_->setObjectName(QStringLiteral("cmdRemove"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(add, &QPushButton::clicked, this, &TimeOff::add);
    connect(remove_, &QPushButton::clicked, this, &TimeOff::remove);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The model keeps a reference to this dialog and reads periods_, which stays empty until
    // fill() runs below.
    model_ = new Periods(*this, this);
    list_ = new QTableView(this);
    list_->setModel(model_);
    list_->setObjectName(QStringLiteral("lstPeriods"));
    list_->setAccessibleName(QStringLiteral("Time off"));
    // Widths from the widest texts, not from every row.
    const QFontMetrics metrics = list_->fontMetrics();
    // A day and a month of two digits each stand in for a long date; the 16 pixels leave room
    // around the text.
    const int dateWidth = metrics.horizontalAdvance(ctx_.regional.shortDate(QDate(2000, 12, 28))) + 16;
    const int widths[] = {metrics.horizontalAdvance(kWidestName) / 2, dateWidth, dateWidth,
                          metrics.horizontalAdvance(QStringLiteral("Personal")) + 16};
    // Only the first four columns get a width: the last, the note, stretches over what remains.
    for (int col = 0; col < 4; ++col)
        list_->setColumnWidth(col, widths[col]);
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    // Tab then moves on to the next control instead of stepping from cell to cell.
    list_->setTabKeyNavigation(false);
    // The table would receive the Delete key itself, so the dialog watches its events; see
    // eventFilter().
    list_->installEventFilter(this);
    auto* listLabel = new QLabel(QStringLiteral("&Periods:"), this);
    listLabel->setBuddy(list_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(listLabel);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    // Enter in a field adds the period.
    add->setDefault(true);
    // This must come after the list, the model and the Remove button exist, since fill() uses all
    // three.
    fill();
    resize(sizeHint().expandedTo(QSize(560, 360)));
}

TimeOff::~TimeOff() = default;

bool TimeOff::eventFilter(QObject* watched, QEvent* event) {
    // Delete in the list removes the period, as in the other lists.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        remove();
        // The key is used up here, so the table does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds periods_ from the database instead of patching it, so the list shows what is stored. If
// the read fails, the message is shown and the list stays empty.
void TimeOff::fill() {
    periods_.clear();
    // Built on the first call and then kept, as the employees listed do not change while the
    // dialog is open.
    if (names_.empty()) {
        for (size_t i = 0; i < ids_.size(); ++i)
            names_.emplace(ids_[i], employee_->itemText(static_cast<int>(i)));
    }
    // For a single employee the query is limited to that id. Otherwise all periods are read and
    // those of employees not listed, such as other departments, are filtered out below by names_.
    const Result<std::vector<TimeOffPeriod>> all =
        ids_.size() == 1 ? ListTimeOff(db_, ids_.front()) : ListTimeOff(db_);
    if (!all)
        ShowError(ctx_.prompts, all.error());
    else
        std::copy_if(all->begin(), all->end(), std::back_inserter(periods_),
                     [&](const TimeOffPeriod& p) { return names_.contains(p.empId); });
    // Ordered by first day; periods that start on the same day keep the order the database gave.
    std::stable_sort(periods_.begin(), periods_.end(),
                     [](const TimeOffPeriod& a, const TimeOffPeriod& b) { return a.first < b.first; });
    model_->reload();
    remove_->setEnabled(!periods_.empty());
    // Selecting the first row gives Remove something to act on; add() and remove() move the
    // selection afterwards.
    if (!periods_.empty())
        list_->selectRow(0);
}

void TimeOff::add() {
    const int chosen = employee_->currentIndex();
    // The index is -1 when the choice is empty, and then there is nothing to add.
    if (chosen < 0 || static_cast<size_t>(chosen) >= ids_.size())
        return;
    TimeOffPeriod period;
    period.empId = ids_[static_cast<size_t>(chosen)];
    period.first = from_->date();
    period.last = to_->date();
    period.kind = static_cast<TimeOffKind>(kind_->currentData().toInt());
    period.note = note_->text().trimmed();
    // The dates are not compared here; a refusal comes back as an error, and the fields keep their
    // contents to be corrected.
    const Result<qint64> added = AddTimeOff(db_, period);
    if (!added) {
        ShowError(ctx_.prompts, added.error());
        from_->setFocus();
        return;
    }
    // Only the note is cleared: employee, dates and kind stay for the next entry.
    note_->clear();
    fill();
    // fill() has sorted the list, so the new period may stand anywhere; it is found by the number
    // AddTimeOff returned.
    for (size_t r = 0; r < periods_.size(); ++r) {
        if (periods_[r].number == *added)
            list_->selectRow(static_cast<int>(r));
    }
}

void TimeOff::remove() {
    // Without a current row the index is invalid and its row is -1.
    const int row = list_->currentIndex().row();
    if (row < 0 || static_cast<size_t>(row) >= periods_.size())
        return;
    // The period is removed by its own number, not by its row, which is only a place in the sorted
    // list.
    if (const Status removed = RemoveTimeOff(db_, periods_[static_cast<size_t>(row)].number); !removed)
        ShowError(ctx_.prompts, removed.error());
    // Runs after a failure too, so that the list again matches the database.
    fill();
    // The period that moved up into the gap gets selected, so Delete can be pressed repeatedly.
    // With row 4 of 5 removed, four rows remain, 4 is out of range, and the first row chosen by
    // fill() stays selected.
    if (row < model_->rowCount())
        list_->selectRow(row);
    list_->setFocus();
}

void ShowTimeOff(Context& ctx, std::optional<int> empId, QWidget* parent) {
    Result<std::unique_ptr<Database>> db = OpenDataDatabase(ctx, true);
    if (!db) {
        ShowError(ctx.prompts, db.error());
        return;
    }
    // The constructor looks at ArchivedIds only when no employee is asked for. A failure here is
    // passed over and the dialog still opens.
    if (!empId)
        (void)LoadArchivedEmployees(ctx);
    {
        // The dialog borrows the database, so it lives in this inner block and is gone before db
        // is.
        TimeOff dialog(ctx, **db, empId, parent);
        dialog.exec();
    }
    // Runs however the dialog was closed, as its changes are stored as soon as they are made.
    if (const Status shown = RefreshWeekDaysOff(ctx); !shown)
        ShowError(ctx.prompts, shown.error());
}

}  // namespace qv
