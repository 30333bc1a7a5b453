/*
 * Keeps one flag per command, indexed by its enum value, and signals when a flag really flips. The
 * constructor sets the starting state without a signal, so an observer must read enabled() once
 * before it follows changed().
 */
#include "program/command_state.h"

namespace qv {

CommandState::CommandState() {
    enabled_.fill(true);
    // Commands that need an open week, or a shift on the paste buffer.
    for (Command c :
         {Command::Save,          Command::SaveAs,        Command::Print,       Command::WeekStat,
          Command::Cut,           Command::Copy,          Command::Paste,       Command::Delete,
          Command::TempAvail,     Command::AutoSched,     Command::EmpHours,    Command::EmpPay,
          Command::ShiftCoverage, Command::ShiftReqGraph, Command::ShiftReqCov, Command::FindEmp,
          Command::NextWeek,      Command::ExportCsv,     Command::ExportIcs,   Command::OptimizeSched,
          Command::SaveTemplate,  Command::ExpSales,      Command::LabourGraph})
        enabled_[static_cast<size_t>(c)] = false;
    for (Command c : {Command::EmpSchedules, Command::PublishWeek})
        enabled_[static_cast<size_t>(c)] = false;
}

void CommandState::setEnabled(Command c, bool on) {
    auto& slot = enabled_[static_cast<size_t>(c)];
    // Setting the state a command already has emits nothing.
    if (slot == on)
        return;
    // Stored before the signal, so a slot that calls enabled() sees the new value.
    slot = on;
    emit changed(c, on);
}

}  // namespace qv
