/*
 * Carries employee records between the employee file, the in-memory table, the dialogs and the
 * rows of the open week. An edit runs from LoadEmployeeDialog to SaveEmployeeDialog or
 * CancelEmployeeDialog; an addition starts at CreateEmployee instead and ends in the same two.
 * Tables::CurEmp names the entry being worked on, and EmployeeDialogs carries the add-or-edit
 * state between the calls. Saving, creating and removing take the data lock, compare the files
 * with the table, collect their writes in a FileCommit and touch the table entries after the
 * commit has succeeded.
 */
#include "people/employees.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/number_text.h"
#include "people/availability.h"
#include "people/employee_list.h"
#include "people/week_rows.h"
#include "program/context.h"
#include "program/data_commit.h"
#include "program/data_lock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace qv {

namespace {

// Tests both the count and the vector's size, because the two can differ: with EmpCount 5 and
// three entries in the table, entry 4 is refused instead of being read past the end.
bool ValidEntry(const Tables& t, int i) {
    return i >= 0 && i < t.EmpCount && static_cast<size_t>(i) < t.EmpTable.size();
}

Error NoEmployee(const Tables& t, int i) {
    // Entries count from 0 and the message from 1; widening to 64 bits first keeps the addition
    // from overflowing for the largest int.
    return FileError(QStringLiteral("Cannot use"), t.DatFile,
                     QStringLiteral("There is no employee %1.").arg(qint64{i} + 1));
}

// A record read from the file into an entry; the entry keeps the open
// week's availability.
void TakeStored(const Tables& t, EmployeeRecord& entry, const EmployeeRecord& stored) {
    // Copied out before the assignment below overwrites the whole entry.
    const Availability week = entry.weekAvail;
    entry = stored;
    if (t.WeekOpen)
        entry.weekAvail = week;
}

Error ChangedElsewhere(const Tables& t) {
    return FileError(QStringLiteral("Cannot change"), t.DatFile,
                     QStringLiteral("Another program has added or removed employees since this list was "
                                    "read. Close the list and open it again; nothing was changed."));
}

// Under the lock: true when the file still holds the table's employees where
// the table has them, as far as a write of entry index depends on it.
Result<bool> StillAsRead(const Tables& t, int count, int index) {
    auto stored = ReadEmployeeCounts(t.CfgFile);
    if (!stored)
        return stored.error();
    // For a new employee the count alone decides: the caller passes index -1, and the next test
    // then answers true without reading a record.
    if (stored->count != count)
        return false;
    if (index < 0 || index >= count)
        return true;
    auto record = EmployeeFile(t.DatFile).read(index);
    if (!record)
        return record.error();
    // Equal counts can hide one removal and one addition. If the table has ids 1, 2, 3 and the
    // file now has 1, 3, 4, the count is still 3, but index 1 holds id 3 instead of 2, and a write
    // there would overwrite another employee.
    return record->empId == t.EmpTable[static_cast<size_t>(index)].empId;
}

Status WriteCount(const Tables& t, int count, FileCommit& commit) {
    // The cast needs a count of at most 32767, a limit CreateEmployee enforces before it adds an
    // entry. The value only joins the caller's commit here, so it is stored together with the
    // record change.
    const std::pair<int, TaggedValue> value{CfgRec::EmpCount,
                                            TaggedValue::FromInt16(static_cast<std::int16_t>(count))};
    return ConfigFile(t.CfgFile).write(std::span(&value, 1), commit);
}

}  // namespace

Status CheckConfigFile(const Tables& t) {
    if (!QFileInfo(t.CfgFile).isFile())
        return FileError(QStringLiteral("Cannot write"), t.CfgFile,
                         QStringLiteral("The configuration file is missing."));
    return {};
}

Status CheckEmployeeFile(const Tables& t, int records) {
    // With no records expected a missing file is accepted, which lets the first employee be saved
    // before any employee file exists.
    if (records > 0 && !QFileInfo(t.DatFile).isFile())
        return FileError(
            QStringLiteral("Cannot read"), t.DatFile,
            QStringLiteral("The employee file is missing; it should hold %1 employees.").arg(records));
    return {};
}

Status CheckCountsUnchanged(const Tables& t) {
    static constexpr int kRecords[] = {CfgRec::EmpCount, CfgRec::DeptCount};
    auto read = ConfigFile(t.CfgFile).read(kRecords);
    if (!read)
        return read.error();
    // The indexes follow the order of kRecords. Negative counts are taken as 0 on both sides, so
    // -1 in the file agrees with 0 in the table.
    if (std::max<int>(0, (*read)[0].toInt16()) != std::max(t.EmpCount, 0) ||
        std::max<int>(0, (*read)[1].toInt16()) != std::max(t.DeptCount, 0))
        return FileError(QStringLiteral("Cannot change"), t.CfgFile,
                         QStringLiteral("Another program has added or removed employees or departments "
                                        "since they were read here. Close this window and open it again; "
                                        "nothing was changed."));
    return {};
}

Status RereadEmployeeTable(Tables& t) {
    if (Status present = CheckEmployeeFile(t, t.EmpCount); !present)
        return present;
    auto read = EmployeeFile(t.DatFile).readAll(std::max(t.EmpCount, 0));
    if (!read)
        return read.error();
    std::vector<EmployeeRecord> stored = std::move(read).value();
    if (t.WeekOpen) {
        // Week availability is matched by id, not by position, since entries may have moved: when
        // ids 1, 2, 3 have become 2, 3, entry 0 must get the week of id 2. An id new to the table
        // keeps what the file holds, and of duplicate ids the first entry counts.
        std::unordered_map<std::int16_t, size_t> entryOfId;
        entryOfId.reserve(t.EmpTable.size());
        for (size_t k = 0; k < t.EmpTable.size(); ++k)
            entryOfId.try_emplace(t.EmpTable[k].empId, k);
        for (EmployeeRecord& r : stored)
            if (const auto found = entryOfId.find(r.empId); found != entryOfId.end())
                r.weekAvail = t.EmpTable[found->second].weekAvail;
    }
    // The old table is replaced last: the loop above still reads from it, and a failed read must
    // leave it whole.
    t.EmpTable = std::move(stored);
    return {};
}

Status FillEmployeeList(Context& ctx, EmployeeList& list,
                        const std::function<bool(const EmployeeRecord&)>& keep) {
    Tables& t = ctx.t;
    // The list shows the employees as the files hold them now, read as one
    // pair (count and records) while no other program writes them.
    Status read = [&ctx, &t]() -> Status {
        // The hold lives as long as this lambda, so the list is filled after the lock has been let
        // go.
        const DataLockHold hold(ctx.lock, t);
        if (!hold)
            return hold.status();
        auto stored = ReadEmployeeCounts(t.CfgFile);
        if (!stored)
            return stored.error();
        const int before = t.EmpCount;
        // RereadEmployeeTable reads as many records as EmpCount says, so the new count has to be
        // in place first. If the reread fails, the old count goes back to match the table, which
        // has not changed.
        t.EmpCount = stored->count;
        // The last id is only ever raised, so an older value in the file cannot cause an id to be
        // given out again.
        t.LastEmpId = std::max(t.LastEmpId, stored->lastId);
        Status reread = RereadEmployeeTable(t);
        if (!reread)
            t.EmpCount = before;
        return reread;
    }();
    // A table that could not be reread is still listed as it is.
    list.fill(ctx.t.EmpTable, ctx.t.EmpCount, keep);
    return read;
}

EmployeeSheet SheetOf(const EmployeeRecord& r) {
    EmployeeSheet s;
    // The order of the texts and options must match the indexes in ApplySheet; the wage comes
    // last, at kWage.
    s.text = {r.lastName.raw(),   r.firstName.raw(), r.middleInitial.raw(), r.socialSecurity.raw(),
              r.address.raw(),    r.idNumber.raw(),  r.city.raw(),          r.state.raw(),
              r.zip.raw(),        r.phone.raw(),     r.birthDate.raw(),     r.hireDate.raw(),
              PlainSingle(r.wage)};
    s.options = {r.fullTime, r.partTime, r.hourly, r.salaried, r.commission};
    return s;
}

// Sets just the fields the data sheet shows. The id, the availability and the work rules stay as
// they are in r, so r should start as a copy of the current entry.
void ApplySheet(const EmployeeSheet& s, EmployeeRecord& r) {
    const auto& x = s.text;
    r.lastName.set(x[0]);
    r.firstName.set(x[1]);
    r.middleInitial.set(x[2]);
    r.socialSecurity.set(x[3]);
    r.address.set(x[4]);
    r.idNumber.set(x[5]);
    r.city.set(x[6]);
    r.state.set(x[7]);
    r.zip.set(x[8]);
    r.phone.set(x[9]);
    r.birthDate.set(x[10]);
    r.hireDate.set(x[11]);
    r.wage = static_cast<float>(LeadingNumber(x[EmployeeSheet::kWage]));
    r.fullTime = s.options[0];
    r.partTime = s.options[1];
    r.hourly = s.options[2];
    r.salaried = s.options[3];
    r.commission = s.options[4];
}

Status LoadEmployeeDialog(Context& ctx, EmployeeDialogs& dialogs) {
    Tables& t = ctx.t;
    if (!ValidEntry(t, t.CurEmp))
        return NoEmployee(t, t.CurEmp);
    if (Status present = CheckEmployeeFile(t, t.EmpCount); !present)
        return present;
    auto read = EmployeeFile(t.DatFile).read(t.CurEmp);
    if (!read)
        return read.error();
    EmployeeRecord& entry = t.EmpTable[static_cast<size_t>(t.CurEmp)];
    TakeStored(t, entry, *read);
    dialogs.sheet = SheetOf(entry);
    // Taken after TakeStored, so that a Cancel also gives back the open week's availability and
    // not the one from the file.
    dialogs.loaded = entry;
    dialogs.adding = false;
    return {};
}

Status SaveEmployeeDialog(Context& ctx, EmployeeDialogs& dialogs) {
    Tables& t = ctx.t;
    if (!ValidEntry(t, t.CurEmp))
        return NoEmployee(t, t.CurEmp);
    // The records before a new one are in the file already.
    if (Status present = CheckEmployeeFile(t, dialogs.adding ? t.EmpCount - 1 : t.EmpCount); !present)
        return present;
    if (dialogs.adding) {
        if (Status present = CheckConfigFile(t); !present)
            return present;
    }
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    // A new record goes after the last one the file holds, an edited one
    // where that employee is: either must still be where the table has it.
    const auto same =
        dialogs.adding ? StillAsRead(t, t.EmpCount - 1, -1) : StillAsRead(t, t.EmpCount, t.CurEmp);
    if (!same)
        return same.error();
    if (!*same)
        return ChangedElsewhere(t);
    EmployeeRecord& entry = t.EmpTable[static_cast<size_t>(t.CurEmp)];
    // Works on a copy, so the returns on failure below leave the table entry as it was.
    EmployeeRecord saved = entry;
    ApplySheet(dialogs.sheet, saved);
    // A new employee's week starts from the permanent availability the
    // sheet gave him, not from the empty one he was created with.
    if (dialogs.adding)
        saved.weekAvail = saved.permAvail;
    // A new employee's record and the count that takes it in are one change.
    FileCommit commit = DataCommit(ctx);
    if (Status written = EmployeeFile(t.DatFile).write(t.CurEmp, std::span(&saved, 1), commit); !written)
        return written;
    if (dialogs.adding) {
        // CreateEmployee has already counted the new entry, so EmpCount is written as it stands:
        // with 5 employees in the file it is 6 here.
        if (Status counted = WriteCount(t, t.EmpCount, commit); !counted)
            return counted;
    }
    if (Status stored = commit.commit(); !stored)
        return stored;
    entry = saved;
    dialogs.loaded = saved;
    if (dialogs.adding)
        RefreshWeekRow(ctx, saved);
    else
        FollowWeekAvailability(ctx);  // the reasons of his "**" marks
    // From here on the employee is an existing one, and a later Cancel must not take him out of
    // the table.
    dialogs.adding = false;
    return {};
}

void CancelEmployeeDialog(Context& ctx, EmployeeDialogs& dialogs) {
    Tables& t = ctx.t;
    if (dialogs.adding) {
        // Nothing of the new employee but its id reached the files.
        if (ValidEntry(t, t.CurEmp) && t.CurEmp == t.EmpCount - 1) {
            // The id is read before the erase destroys the entry, because the week row is looked
            // up by id.
            const std::int16_t id = t.EmpTable[static_cast<size_t>(t.CurEmp)].empId;
            t.EmpTable.erase(t.EmpTable.begin() + t.CurEmp);
            // Lowered before TakeBackWeekRow, which copies EmpCount into the week's count when no
            // week is shown.
            t.EmpCount -= 1;
            TakeBackWeekRow(ctx, id, dialogs.added);
        }
        dialogs.adding = false;
        return;
    }
    // The id is compared as well, since the table may have been reread meanwhile; without that,
    // the loaded record could overwrite a different employee at the same position.
    if (ValidEntry(t, t.CurEmp) && t.EmpTable[static_cast<size_t>(t.CurEmp)].empId == dialogs.loaded.empId)
        t.EmpTable[static_cast<size_t>(t.CurEmp)] = dialogs.loaded;
}

void ResetEmployeeDialogs(const Tables& t, EmployeeDialogs& dialogs) {
    const EmployeeDefaults& d = t.EmpDefaults;
    dialogs.sheet = EmployeeSheet{};
    dialogs.sheet.text[EmployeeSheet::kWage] = d.texts[0];
    dialogs.sheet.options = d.options;
    for (DayAvailability& day : dialogs.permanent)
        day = DayAvailability{kFalse, 18, 34};
    dialogs.rules.dept = d.dept;
    dialogs.rules.autoSched = kTrue;
    for (size_t i = 0; i < dialogs.rules.limits.size(); ++i)
        dialogs.rules.limits[i] = d.texts[i + 1];
}

Status CreateEmployee(Context& ctx, EmployeeDialogs& dialogs) {
    Tables& t = ctx.t;
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    if (Status present = CheckConfigFile(t); !present)
        return present;
    // The id comes from the file as it is now, so that two programs adding
    // at once never give out one id twice; a row past the others needs the
    // count that the table was read with.
    const auto stored = ReadEmployeeCounts(t.CfgFile);
    if (!stored)
        return stored.error();
    if (stored->count != t.EmpCount)
        return ChangedElsewhere(t);
    t.LastEmpId = std::max(t.LastEmpId, stored->lastId);
    if (t.EmpCount >= kMaxEmployees)
        return Error{QStringLiteral("Cannot add an employee"),
                     QStringLiteral("The employee file holds at most %1 employees.").arg(kMaxEmployees)};
    // Another id would not fit 16 bits: 32767 + 1 would wrap in the cast below.
    if (t.LastEmpId >= std::numeric_limits<std::int16_t>::max())
        return Error{QStringLiteral("Cannot add an employee"),
                     QStringLiteral("Every employee id up to %1 has been given out.").arg(t.LastEmpId)};
    const auto id = static_cast<std::int16_t>(t.LastEmpId + 1);
    // The id is spent whatever becomes of the new employee.
    FileCommit commit = DataCommit(ctx);
    const std::pair<int, TaggedValue> lastId{CfgRec::LastEmpId, TaggedValue::FromInt16(id)};
    if (Status written = ConfigFile(t.CfgFile).write(std::span(&lastId, 1), commit); !written)
        return written;
    if (Status written = commit.commit(); !written)
        return written;
    t.LastEmpId = id;

    // Brings the table to exactly EmpCount entries, so that the appended record lands at index
    // EmpCount, the position it will have in the file.
    t.EmpTable.resize(static_cast<size_t>(std::max(t.EmpCount, 0)));
    EmployeeRecord fresh;
    fresh.empId = id;
    t.EmpTable.push_back(fresh);
    t.EmpCount += 1;
    t.CurEmp = t.EmpCount - 1;

    ResetEmployeeDialogs(t, dialogs);
    StorePermanentAvailability(t, dialogs.permanent);
    StoreWorkRules(t, dialogs.rules);
    EmployeeRecord& entry = t.EmpTable.back();
    ApplySheet(dialogs.sheet, entry);
    // Has to follow the storing of the permanent availability, or the week would start from the
    // blank record's values.
    entry.weekAvail = entry.permAvail;
    dialogs.loaded = entry;
    dialogs.adding = true;
    // Called once EmpCount includes the new entry, because without a shown week the row count is
    // copied from it. The result is what CancelEmployeeDialog needs to restore the week.
    dialogs.added = AddWeekRow(ctx, entry);
    return {};
}

Status RemoveEmployee(Context& ctx) {
    Tables& t = ctx.t;
    const int k = t.CurEmp;
    if (!ValidEntry(t, k))
        return NoEmployee(t, k);
    const int count = t.EmpCount;
    if (Status present = CheckEmployeeFile(t, count); !present)
        return present;
    if (Status present = CheckConfigFile(t); !present)
        return present;
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    const auto same = StillAsRead(t, count, k);
    if (!same)
        return same.error();
    if (!*same)
        return ChangedElsewhere(t);
    // The shorter file and the lower count are one change: apart, a count
    // above the records would show a blank employee.
    FileCommit commit = DataCommit(ctx);
    if (Status removed = EmployeeFile(t.DatFile).remove(k, count, commit); !removed)
        return removed;
    if (Status counted = WriteCount(t, count - 1, commit); !counted)
        return counted;
    if (Status stored = commit.commit(); !stored)
        return stored;
    // Saved before the erase, after which index k belongs to the next employee.
    const std::int16_t id = t.EmpTable[static_cast<size_t>(k)].empId;
    t.EmpTable.erase(t.EmpTable.begin() + k);
    t.EmpCount = count - 1;
    // The selection stays at the same position or falls back to the new last entry: removing entry
    // 4 of 5 selects 3, removing entry 1 keeps 1, now the next employee. An emptied table gives 0,
    // which ValidEntry refuses.
    t.CurEmp = std::min(k, std::max(t.EmpCount - 1, 0));
    RemoveWeekRow(ctx, id);
    return {};
}

Status LoadEmployeeDefaults(Tables& t, EmployeeDefaults& shown) {
    Status read = LoadEmployeeDefaults(t);
    // Copied even when the read failed, so the dialog shows whatever defaults are in memory while
    // the caller gets the error.
    shown = t.EmpDefaults;
    return read;
}

Status SaveEmployeeDefaults(Context& ctx, const EmployeeDefaults& shown) {
    const DataLockHold hold(ctx.lock, ctx.t);
    if (!hold)
        return hold.status();
    return SaveEmployeeDefaults(ctx.t, shown);
}

Status SaveEmployeeDefaults(Tables& t, const EmployeeDefaults& shown) {
    if (Status present = CheckConfigFile(t); !present)
        return present;
    const EmployeeDefaults before = t.EmpDefaults;
    // The one-argument overload is handed nothing but the tables, so the new defaults must be in
    // them before the call; a failed write puts the previous ones back.
    t.EmpDefaults = shown;
    Status written = SaveEmployeeDefaults(static_cast<const Tables&>(t));
    if (!written)
        t.EmpDefaults = before;
    return written;
}

}  // namespace qv
