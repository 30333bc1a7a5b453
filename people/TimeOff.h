#pragma once

#include "schedule/time_off.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class Database;
struct Context;

// Dated time off: the periods of one employee (from the data sheet) or of
// the employees of the open week's department, added and removed at once.
class TimeOff final : public QDialog {
    Q_OBJECT
public:
    TimeOff(Context& ctx, Database& db, std::optional<int> empId, QWidget* parent = nullptr);
    ~TimeOff() override;

    // Adds the period the fields describe; refused with a message.
    void add();
    // Removes the selected period.
    void remove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    Context& ctx_;
    Database& db_;
    std::vector<int> ids_;  // the employees listed, in the choice's order
    std::unordered_map<int, QString> names_;
    std::vector<TimeOffPeriod> periods_;
    QComboBox* employee_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLineEdit* note_ = nullptr;
    QTableView* list_ = nullptr;
    class Periods;
    Periods* model_ = nullptr;
    QPushButton* remove_ = nullptr;
};

// Opens the database, shows the dialog, then shows the open week's days off
// as they now are. A database that cannot be used is reported instead.
void ShowTimeOff(Context& ctx, std::optional<int> empId, QWidget* parent);

}  // namespace qv
