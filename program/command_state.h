#pragma once

#include <QObject>

#include <array>

namespace qv {

// Every command of the main window. A menu item and its toolbar button share
// one entry: they are always enabled and disabled together.
enum class Command {
    New,
    Open,
    Save,
    SaveAs,
    Print,
    EmpList,
    WeekStat,
    PrintSetup,
    Exit,
    Cut,
    Copy,
    Paste,
    Delete,
    EditEmp,
    TempAvail,
    AutoSched,
    Calc,
    DeptBudgets,
    DeptGraph,
    EmpHours,
    EmpPay,
    ShiftCoverage,
    ShiftReqGraph,
    ShiftReqCov,
    Dept,
    EmpDefaults,
    ProgSettings,
    Contents,
    HelpSearch,
    About,
    FindEmp,
    NextWeek,
    ExportCsv,
    ExportIcs,
    OptimizeSched,
    EmpSchedules,
    PublishWeek,
    ExportPayroll,
    ImportEmp,
    TimeOff,
    SaveTemplate,
    ApplyTemplate,
    ExpSales,
    LabourGraph,
    Count_
};

// Which commands are enabled. The core sets them; the main window mirrors
// them into its menu items and toolbar buttons.
class CommandState : public QObject {
    Q_OBJECT
public:
    CommandState();
    bool enabled(Command c) const { return enabled_[static_cast<size_t>(c)]; }
    void setEnabled(Command c, bool on);

signals:
    void changed(qv::Command command, bool enabled);

private:
    std::array<bool, static_cast<size_t>(Command::Count_)> enabled_{};
};

}  // namespace qv
