/*
 * Holds the contents of the main window's menu bar and toolbar as constant data. Small builders
 * fill one entry each, BuildMenus nests them into six menus, and the two public functions hand out
 * a single copy made on first use. Command ties the two tables together: each button repeats the
 * command of a menu item, so New is C::New in both.
 */
#include "shell/menu_table.h"

namespace qv {

namespace {

// Texts are read as Latin-1, so a UTF-8 caption would come out as wrong characters. Without help
// and key the item has no topic and no shortcut; recent stays at -1.
MenuItemDef Item(const char* name, const char* caption, Command c, int help = 0, const char* key = "") {
    MenuItemDef d;
    d.name = QLatin1String(name);
    d.caption = QLatin1String(caption);
    d.shortcut = QLatin1String(key);
    d.helpTopic = help;
    d.command = c;
    return d;
}

// The "-" caption is what makes separator() true. The command stays Count_, so a separator stands
// for no command.
MenuItemDef Separator(const char* name = "", bool visible = true) {
    MenuItemDef d;
    d.name = QLatin1String(name);
    d.caption = QStringLiteral("-");
    d.visible = visible;
    return d;
}

// Starts hidden and without a caption, since no file is known here. The command stays Count_, so
// recent is what marks the entry: Recent(2) is mnuSelect_2 with recent 2.
MenuItemDef Recent(int i) {
    MenuItemDef d;
    d.name = QStringLiteral("mnuSelect_%1").arg(i);
    d.recent = i;
    d.visible = false;
    return d;
}

std::vector<MenuDef> BuildMenus() {
    using C = Command;
    // Each shortcut stands once across all the menus, and a new one must keep to that, or the key
    // becomes ambiguous. Help topics may repeat: 53 serves Open, Save and Save As.
    std::vector<MenuDef> menus;
    // While the recent entries and mnuSep9 are hidden, one line divides Print Setup from Exit.
    // Showing mnuSep9 alone would put two lines in a row; showing files without it would run them
    // into Exit.
    menus.push_back({QStringLiteral("mnuFile"),
                     QStringLiteral("&File"),
                     {Item("mnuNew", "&New Schedule", C::New, 76, "Ctrl+N"),
                      Item("mnuOpen", "&Open Schedule...", C::Open, 53, "Ctrl+O"),
                      Item("mnuSave", "&Save Schedule", C::Save, 53, "Ctrl+S"),
                      Item("mnuSaveAs", "Save Schedule &As...", C::SaveAs, 53, "Ctrl+Shift+S"),
                      Item("mnuExportCsv", "Expor&t to CSV...", C::ExportCsv),
                      Item("mnuExportIcs", "Export to &iCalendar...", C::ExportIcs),
                      Item("mnuExportPayroll", "Export Pa&yroll...", C::ExportPayroll),
                      Item("mnuPublish", "Pu&blish Week...", C::PublishWeek, 121),
                      Separator(),
                      Item("mnuPrint", "&Print Schedule...", C::Print, 54, "Ctrl+P"),
                      Item("mnuEmpList", "Print &Employee List...", C::EmpList, 42),
                      Item("mnuWeekStat", "Print &Weekly Report...", C::WeekStat, 65),
                      Item("mnuEmpSched", "Print Employee Sc&hedules...", C::EmpSchedules, 120),
                      Item("mnuPrintSetup", "P&rint Setup...", C::PrintSetup),
                      Separator(),
                      Recent(0),
                      Recent(1),
                      Recent(2),
                      Recent(3),
                      Separator("mnuSep9", false),
                      Item("mnuExit", "&Exit", C::Exit, 0, "Ctrl+Q")}});
    menus.push_back(
        {QStringLiteral("mnuEdit"),
         QStringLiteral("&Edit"),
         {Item("mnuCut", "Cu&t", C::Cut, 79, "Ctrl+X"), Item("mnuCopy", "&Copy", C::Copy, 80, "Ctrl+C"),
          Item("mnuPaste", "&Paste", C::Paste, 79, "Ctrl+V"),
          Item("mnuDelete", "&Delete", C::Delete, 78, "Del"), Separator(),
          Item("mnuFindEmp", "&Find Employee...", C::FindEmp, 81, "Ctrl+F")}});
    // Warnings is an ordinary visible item although its command is Count_, so Count_ alone does
    // not prove that an entry is a separator or a recent file.
    menus.push_back({QStringLiteral("mnuSched"),
                     QStringLiteral("&Schedule"),
                     {Item("mnuEditEmp", "&Edit Employees...", C::EditEmp, 7, "Ctrl+E"), Separator(),
                      Item("mnuTempAvail", "&Temporary Availabilities...", C::TempAvail, 60),
                      Item("mnuAutoSched", "&Auto Schedule", C::AutoSched, 61, "Ctrl+A"),
                      Item("mnuOptimize", "&Optimize Schedule", C::OptimizeSched, 61, "Ctrl+Shift+A"),
                      Item("mnuNextWeek", "Copy to &Next Week", C::NextWeek),
                      Item("mnuSaveTemplate", "Save as Tem&plate...", C::SaveTemplate, 130),
                      Item("mnuApplyTemplate", "Apply Template...", C::ApplyTemplate, 130),
                      Item("mnuWarnings", "&Warnings", C::Count_, 0, "Ctrl+Shift+W"),
                      Item("mnuTimeOff", "Time Off...", C::TimeOff),
                      Item("mnuExpSales", "Expected &Sales...", C::ExpSales, 131), Separator(),
                      Item("mnuCalc", "&Calculator", C::Calc)}});
    menus.push_back({QStringLiteral("mnuGraphs"),
                     QStringLiteral("&Graphs"),
                     {Item("mnuDeptBudgets", "Department &Budgets", C::DeptBudgets, 51),
                      Item("mnuDeptGraph", "&Department Employees", C::DeptGraph, 50),
                      Item("mnuEmpHours", "&Employee Hours", C::EmpHours, 46),
                      Item("mnuEmpPay", "Employee &Pay", C::EmpPay, 45),
                      Item("mnuShiftCoverage", "Shift &Coverage", C::ShiftCoverage, 48),
                      Item("mnuShiftReqGraph", "&Shift Requirements", C::ShiftReqGraph, 47),
                      Item("mnuShiftReqCov", "Shift &Req. vs. Coverage", C::ShiftReqCov, 49),
                      Item("mnuLabourGraph", "&Labour % by Day", C::LabourGraph, 131)}});
    // S is already the access key of Schedule, so this caption marks the t.
    menus.push_back({QStringLiteral("mnuOptions"),
                     QStringLiteral("Se&tup"),
                     {Item("mnuDept", "&Departments...", C::Dept, 2), Separator(),
                      Item("mnuEmpDefaults", "&Employee Defaults...", C::EmpDefaults, 30),
                      Item("mnuImportEmp", "&Import Employees...", C::ImportEmp), Separator(),
                      Item("mnuProgSettings", "&Program Settings...", C::ProgSettings, 55)}});
    menus.push_back({QStringLiteral("mnuHelp"),
                     QStringLiteral("&Help"),
                     {Item("mnuContents", "&Contents", C::Contents, 0, "F1"),
                      Item("mnuHelpSearch", "&Search For Help On...", C::HelpSearch), Separator(),
                      Item("mnuAbout", "&About Quorvant...", C::About)}});
    return menus;
}

ToolButtonDef Button(int left, Command c, const char* tip, const char* icon) {
    return {left, c, QLatin1String(tip), QLatin1String(icon)};
}

}  // namespace

// The table is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<MenuDef>& MainMenus() {
    static const std::vector<MenuDef> menus = BuildMenus();
    return menus;
}

const std::array<ToolButtonDef, 10>& ToolButtons() {
    using C = Command;
    // With a width of 360, Open at 735 ends at 1095, where Save begins, so the two touch; New ends
    // at 600 and leaves a gap of 135, which starts a new group. The position in the array is the
    // button number, New 0 and Auto Schedule 8, so inserting a button renumbers those after it.
    static const std::array<ToolButtonDef, 10> buttons{
        Button(240, C::New, "New Schedule", "new"),
        Button(735, C::Open, "Open Schedule", "open"),
        Button(1095, C::Save, "Save Schedule", "save"),
        Button(1575, C::Print, "Print Schedule", "print"),
        Button(2055, C::Cut, "Cut", "cut"),
        Button(2415, C::Copy, "Copy", "copy"),
        Button(2775, C::Paste, "Paste", "paste"),
        Button(3240, C::EditEmp, "Edit Employees", "employees"),
        Button(3720, C::AutoSched, "Auto Schedule", "auto"),
        Button(4200, C::Calc, "Calculator", "calculator"),
    };
    return buttons;
}

}  // namespace qv
