#pragma once

#include "people/employee_import.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;

namespace qv {

struct Context;

// Import Employees: which column fills each field, the first rows as they
// will be imported, the problems of every row, and Import, which writes all
// rows at once or none.
class ImportEmp final : public QDialog {
    Q_OBJECT
public:
    ImportEmp(Context& ctx, CsvTable csv, const QString& file, QWidget* parent = nullptr);

    // Asks for a CSV file and shows the window for it; true when employees
    // were imported.
    static bool Run(Context& ctx, QWidget* parent);

    const ImportCheck& check() const { return check_; }

private:
    void recheck();
    void import();

    Context& ctx_;
    CsvTable csv_;
    ImportMapping mapping_;
    ImportCheck check_;
    std::vector<QComboBox*> columns_;
    QTableWidget* preview_ = nullptr;
    QListWidget* problems_ = nullptr;
    QLabel* summary_ = nullptr;
    QCheckBox* skip_ = nullptr;
};

}  // namespace qv
