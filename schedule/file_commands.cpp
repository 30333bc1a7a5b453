#include "schedule/file_commands.h"

#include "model/employee_file.h"
#include "model/format.h"
#include "model/schedule_file.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/platform.h"
#include "program/prompts.h"
#include "program/recent_files.h"
#include "program/schedule_grid.h"
#include "program/status_panel.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/labour_rules.h"
#include "schedule/week_build.h"
#include "schedule/week_time_off.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace qv {

namespace {

const QString kUntitled = QStringLiteral("Untitled");

// Hourglass and the operation's text while it runs; "Ready" whichever way
// it ends.
class BusyStatus {
public:
    BusyStatus(StatusPanel& status, const QString& text) : busy_(status), status_(status) {
        status_.setText(text);
    }
    ~BusyStatus() { status_.setText(QStringLiteral("Ready")); }
    BusyStatus(const BusyStatus&) = delete;
    BusyStatus& operator=(const BusyStatus&) = delete;

private:
    BusyPointer<StatusPanel> busy_;
    StatusPanel& status_;
};

FileDialogOptions ScheduleDialog() {
    return FileDialogOptions{.filter = kScheduleFilter, .defaultExt = kScheduleExt, .fileName = QString()};
}

QString DiskPath(const Context& ctx, const QString& name) {
    return ScheduleDiskPath(ctx, name);
}

// Save As starts from the week's own file, so that a copy beside it needs
// only a changed name.
FileDialogOptions SaveAsDialog(const Context& ctx) {
    FileDialogOptions options = ScheduleDialog();
    if (ctx.t.HasFile && ctx.grid.caption() != kUntitled && !ctx.t.SchedFile.isEmpty()) {
        const QFileInfo own(DiskPath(ctx, ctx.t.SchedFile));
        options.fileName = own.fileName();
        options.folder = own.absolutePath();
    }
    return options;
}

// "Cannot write FILE:" over the system's reason.
void ShowError(Context& ctx, const Error& error) {
    qv::ShowError(ctx.prompts, error, u'\r');
}

// A week saved among the user's data files is as private as they are; one
// saved elsewhere is meant to be passed on.
FileAccess WeekAccess(const Context& ctx, const QString& path) {
    const QString data = QFileInfo(ctx.platform.nativePath(ctx.t.DataDir)).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !data.isEmpty() && folder == data ? FileAccess::OwnerOnly : FileAccess::Usual;
}

// False when target is another existing file and the user did not say Yes.
bool MayWrite(Context& ctx, const QString& target, const QString& ownFile) {
    if (target == ownFile || !QFileInfo::exists(DiskPath(ctx, target)))
        return true;
    return ctx.prompts.messageBox(QStringLiteral("Overwrite Existing File?"),
                                  Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2) == Msg::IdYes;
}

enum class Written { Yes, No, ChangedOnDisk };

// The week takes the file's name only once the file is written, so a failed
// save never leaves the caption naming a file that does not hold the week.
// Unless overwrite is set, the week's own file is written only while it is
// as this program last saw it.
Written WriteWeekFile(Context& ctx, const QString& target, bool own, bool overwrite) {
    Tables& t = ctx.t;
    const QString disk = DiskPath(ctx, target);
    const DataLockHold hold(ctx.lock, t);
    if (!hold) {
        ShowError(ctx, hold.status().error());
        return Written::No;
    }
    // The comparison of the file on disk with what this program saw, the
    // week's own check value over the new bytes and their write are each a
    // pass over 20 MB for the largest week. They run side by side; only the
    // write's last record waits for the check value, and its commit for the
    // word that the file on disk is still the one this program saw.
    const bool check = own && !overwrite && t.SchedFileContents.known() && QFileInfo::exists(disk);
    bool unchanged = true;
    std::thread checking;
    if (check)
        checking = std::thread([&] { unchanged = t.SchedFileContents.matches(disk); });
    ScheduleSeal seal;
    Result<QByteArray> bytes = BuildUnsealedScheduleFileFor(t, disk, &seal);
    bool changedOnDisk = false;
    Status written;
    {
        BusyStatus busy(ctx.status, QStringLiteral("Saving Schedule..."));
        if (!bytes) {
            written = bytes.error();
        } else {
            char* data = bytes.value().data();
            const qsizetype size = bytes.value().size();
            const qsizetype head = size - SchedFileLayout::kRecordLength;
            seal.finish(data, size);
            written = SaveWholeFile(
                disk, QByteArrayView(data, head),
                [&]() -> std::optional<QByteArrayView> {
                    seal.wait();
                    if (checking.joinable())
                        checking.join();
                    changedOnDisk = !unchanged;
                    if (changedOnDisk)
                        return std::nullopt;
                    return QByteArrayView(data + head, size - head);
                },
                WeekAccess(ctx, disk));
            seal.wait();
        }
    }
    if (checking.joinable())
        checking.join();
    if (changedOnDisk || !unchanged)
        return Written::ChangedOnDisk;
    if (!written) {
        ShowError(ctx, written.error());
        return Written::No;
    }
    // The file holds what was just written; reading it back would only take
    // the time again.
    const QFileInfo saved(disk);
    t.SchedFileContents =
        saved.isFile() && saved.isReadable() ? KnownContents(std::move(bytes).value()) : KnownContents();
    t.SchedFile = target;
    t.PrevSchedFile = target;
    ctx.grid.setCaption(target);
    t.HasFile = true;
    t.Dirty = false;
    // The shortage marks note how the week was filled; the file cannot keep
    // them, so the saved week shows what opening it again will show.
    if (t.MarkShortCoverage) {
        t.MarkShortCoverage = false;
        RecalcTotals(ctx);
    }
    // A week just saved under a new name is one the user will want back.
    ctx.recent.AddRecentFile(target);
    RememberWeekFile(ctx);
    return Written::Yes;
}

// Writes the week; when its own file was changed by another program since
// this one read or wrote it, asks first: Yes writes over the other
// program's week, No saves under another name, Cancel keeps both.
bool WriteWeek(Context& ctx, const QString& target, bool own) {
    const Written written = WriteWeekFile(ctx, target, own, false);
    if (written != Written::ChangedOnDisk)
        return written == Written::Yes;
    const int answer = ctx.prompts.messageBox(
        QStringLiteral("The file %1 was changed by another program since it was opened here.")
                .arg(QDir::toNativeSeparators(target)) +
            QLatin1Char('\r') +
            QStringLiteral("Replace it with this schedule? Choose No to save this schedule under another "
                           "name."),
        Msg::YesNoCancel | Msg::Exclamation | Msg::DefaultButton2);
    if (answer == Msg::IdYes)
        return WriteWeekFile(ctx, target, own, true) == Written::Yes;
    if (answer == Msg::IdNo)
        return SaveScheduleAs(ctx);
    return false;
}

template <class Row>
void EnsureRows(std::vector<Row>& rows, size_t n) {
    if (rows.size() < n)
        rows.resize(n);
}

// Rows whose stored id matched no employee of this data folder: a week from
// another data folder shows as rows of nobody, so the user is told how many.
void ReportUnknownRows(Context& ctx, int unknown, int rows) {
    if (unknown == 0)
        return;
    const QString text =
        unknown == rows
            ? QStringLiteral("None of the %1 rows of this week names an employee of this data folder.")
                  .arg(rows)
            : QStringLiteral("%1 of the %2 rows of this week name no employee of this data folder.")
                  .arg(unknown)
                  .arg(rows);
    ctx.prompts.messageBox(
        text + QStringLiteral("\rThe week may have been made with another employee file; those rows show "
                              "no employee."),
        Msg::Information);
}

}  // namespace

// Names from old settings files carry a drive letter and go through the
// drive table; what the file dialog returns is a native path already.
QString ScheduleDiskPath(const Context& ctx, const QString& name) {
    const bool drive = name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter();
    return drive ? ctx.platform.nativePath(name) : name;
}

QString OpenFailure(const QString& path, const QString& name) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("The schedule file %1 was not found.").arg(name);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a schedule file.").arg(name);
    QFile file(path);
    errno = 0;
    if (file.open(QIODevice::ReadOnly))
        return {};
    // Qt reports a refused open as a plain open error; the system knows why.
    if (file.error() == QFileDevice::PermissionsError || errno == EACCES)
        return QStringLiteral("The schedule file %1 cannot be opened: permission denied.").arg(name);
    return QStringLiteral("The schedule file %1 cannot be opened:\r%2").arg(name, file.errorString());
}

bool CloseRequest(Context& ctx) {
    if (!ctx.t.Dirty)
        return true;
    const int answer = ctx.prompts.messageBox(kSaveQuestion, Msg::YesNoCancel | Msg::Question);
    if (answer == Msg::IdNo)
        return true;
    // A save that did not complete (cancelled or failed) leaves Dirty set.
    if (answer == Msg::IdYes) {
        SaveSchedule(ctx);
        return !ctx.t.Dirty;
    }
    return false;
}

namespace {

// A week's file as read for Open: the week, and the very bytes it was read
// from (none for a pipe, where reading on would drain what follows the week).
struct WeekRead {
    Result<ScheduleFileData> week = Error{};
    KnownContents contents;
    // The employee file, read beside the week: the rows take their records
    // from it.
    Result<std::vector<EmployeeRecord>> staff = Error{};
};

WeekRead ReadWeekFile(const QString& disk, const QString& employeeFile, int employees) {
    WeekRead read;
    std::thread staff([&] { read.staff = EmployeeFile(employeeFile).readAll(std::max(employees, 0)); });
    if (QFileInfo(disk).isFile()) {
        read.week = ReadScheduleFile(disk, read.contents);
    } else {
        read.week = ReadScheduleFile(disk);
    }
    staff.join();
    return read;
}

// The first half of Open: asks about unsaved changes and for the file. The
// name, or nothing when the open ends here.
std::optional<QString> ChooseWeekFile(Context& ctx, const QString& name) {
    if (!CloseRequest(ctx))
        return std::nullopt;
    if (name != QLatin1String("none"))
        return name;
    return ctx.prompts.openFile(ScheduleDialog());
}

// The disk path of file, or empty, after telling why, when it cannot be opened.
QString OpenableWeekFile(Context& ctx, const QString& file) {
    const QString disk = DiskPath(ctx, file);
    if (const QString failure = OpenFailure(disk, QDir::toNativeSeparators(file)); !failure.isEmpty()) {
        ctx.prompts.messageBox(failure, Msg::Exclamation);
        return {};
    }
    return disk;
}

// The week's tables and grid from a week read and the employee table; the
// rows whose stored id names no employee, counted. Only the availability of
// the first entries is the week's, so taking the same week again gives the
// same tables.
int PutWeek(Context& ctx, ScheduleFileData& week) {
    Tables& t = ctx.t;
    const int n = week.rows;
    const auto rows = static_cast<size_t>(n);
    t.SchedEmpCount = n;
    ResetWeekArrays(t);
    EnsureRows(t.SchedEmp, rows);
    EnsureRows(t.Sched, rows);
    EnsureRows(t.EmpHours, rows);

    FillLostAvailability(week, t.EmpTable);
    const size_t entries = std::min(rows, t.EmpTable.size());
    for (size_t j = 0; j < entries; ++j)
        t.EmpTable[j].weekAvail = week.availability[j];
    // Ids are 16-bit: a table of every one is smaller than a hash of the
    // week's and needs no allocation per employee. The first entry of an id
    // is the one a row takes.
    constexpr int kNone = -1;
    std::vector<int> entryOfId(std::size_t{1} << 16, kNone);
    const auto slot = [](std::int16_t id) { return static_cast<size_t>(static_cast<std::uint16_t>(id)); };
    for (size_t k = entries; k-- > 0;)
        entryOfId[slot(t.EmpTable[k].empId)] = static_cast<int>(k);
    int unknown = 0;
    for (size_t j = 0; j < rows; ++j) {
        const int found = entryOfId[slot(week.ids[j])];
        unknown += found == kNone ? 1 : 0;
        t.SchedEmp[j] = found == kNone ? EmployeeRecord{} : t.EmpTable[static_cast<size_t>(found)];
        t.Sched[j] = week.cells[j];
        t.EmpHours[j] = week.hours[j];
    }
    t.SchedDept = week.dept;
    t.WeekStart = week.weekStart;
    ShowWeek(ctx);
    return unknown;
}

// The week keeps its file name until the new file has been read: a failed
// open must not make the next Save write to the file that failed. The bytes
// kept are those the week came from, so any change after this read makes
// Save ask, never write over it unasked.
void TakeWeekRead(Context& ctx, const QString& file, WeekRead& read, std::optional<BusyStatus>& busy) {
    Tables& t = ctx.t;
    if (!read.week) {
        if (IsDamagedSchedule(read.week.error()))
            ctx.prompts.messageBox(QStringLiteral("File is either not a valid\rschedule or is corrupted."),
                                   Msg::Exclamation);
        else
            ShowError(ctx, read.week.error());
        return;
    }
    // Read before anything of the open week is touched, so that an employee
    // file that cannot be read leaves the week as it was.
    if (!read.staff) {
        ShowError(ctx, read.staff.error());
        return;
    }
    t.EmpTable = std::move(read.staff).value();
    ScheduleFileData& week = read.week.value();
    int unknown = PutWeek(ctx, week);
    // The week is shown while the check value of its kept availability is
    // still worked out; should it not hold, the week is shown again as a file
    // without those values gives it.
    if (SettleKeptAvailability(week))
        unknown = PutWeek(ctx, week);
    EnableScheduleCommands(ctx);

    t.SchedFile = file;
    t.SchedFileContents = std::move(read.contents);
    t.PrevSchedFile = file;
    ctx.grid.setCaption(file);
    t.HasFile = true;
    t.Dirty = false;
    t.WeekOpen = true;
    ++t.WeekNumber;
    ctx.recent.AddRecentFile(file);
    RememberWeekFile(ctx);
    busy.reset();
    ReportUnknownRows(ctx, unknown, week.rows);
}

}  // namespace

void OpenSchedule(Context& ctx, const QString& name) {
    const std::optional<QString> file = ChooseWeekFile(ctx, name);
    if (!file)
        return;
    std::optional<BusyStatus> busy(std::in_place, ctx.status, QStringLiteral("Opening Schedule..."));
    const QString disk = OpenableWeekFile(ctx, *file);
    if (disk.isEmpty())
        return;
    WeekRead read = ReadWeekFile(disk, ctx.t.DatFile, ctx.t.EmpCount);
    TakeWeekRead(ctx, *file, read, busy);
}

bool OpenScheduleAside(Context& ctx, const QString& name) {
    const std::optional<QString> file = ChooseWeekFile(ctx, name);
    if (!file)
        return true;
    std::optional<BusyStatus> busy(std::in_place, ctx.status, QStringLiteral("Opening Schedule..."));
    const QString disk = OpenableWeekFile(ctx, *file);
    if (disk.isEmpty())
        return true;

    // Shared with the reader, which a Cancel leaves to finish on its own: a
    // read cannot be stopped midway, and a pipe may keep it waiting.
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        WeekRead read;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, disk, employeeFile = ctx.t.DatFile, employees = ctx.t.EmpCount] {
        WeekRead read = ReadWeekFile(disk, employeeFile, employees);
        const std::lock_guard lock(shared->mutex);
        shared->read = std::move(read);
        shared->finished = true;
        shared->done.notify_all();
    }).detach();

    // Often enough for the screen to follow; the end wakes the wait at once.
    const auto read = [&shared] {
        std::unique_lock lock(shared->mutex);
        return shared->done.wait_for(lock, std::chrono::milliseconds(15), [&] { return shared->finished; });
    };
    // A small week is read before Cancel could be of use; it would only flash.
    bool cancelled = false;
    if (!read()) {
        ctx.status.setCancellable(true);
        while (!cancelled && !read())
            cancelled = ctx.status.cancelRequested();
        ctx.status.setCancellable(false);
    }
    if (cancelled)
        return false;
    WeekRead week;
    {
        const std::lock_guard lock(shared->mutex);
        week = std::move(shared->read);
    }
    TakeWeekRead(ctx, *file, week, busy);
    return true;
}

bool SaveSchedule(Context& ctx) {
    Tables& t = ctx.t;
    if (ctx.grid.caption() != kUntitled)
        return WriteWeek(ctx, t.SchedFile, true);
    auto chosen = ctx.prompts.saveFile(ScheduleDialog());
    if (!chosen || !MayWrite(ctx, *chosen, t.PrevSchedFile))
        return false;
    return WriteWeek(ctx, *chosen, false);
}

bool SaveScheduleAs(Context& ctx) {
    Tables& t = ctx.t;
    auto chosen = ctx.prompts.saveFile(SaveAsDialog(ctx));
    if (!chosen)
        return false;
    // Only a week stored in a file has a name of its own that may be written
    // again unasked; a new week must not silently replace the file opened
    // before it.
    const QString ownFile = ctx.grid.caption() == kUntitled ? t.PrevSchedFile : t.SchedFile;
    if (!MayWrite(ctx, *chosen, ownFile))
        return false;
    return WriteWeek(ctx, *chosen, ctx.grid.caption() != kUntitled && *chosen == t.SchedFile);
}

}  // namespace qv
