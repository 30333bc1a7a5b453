#pragma once

#include "reports/payroll_export.h"

#include <QDialog>

class QListWidget;

namespace qv {

struct Context;

// Export Payroll: the saved weeks of a pay period, the columns in the order
// chosen, and Export, which asks for the CSV or workbook to write.
class ExpPay final : public QDialog {
    Q_OBJECT
public:
    explicit ExpPay(Context& ctx, QWidget* parent = nullptr);

    QStringList weeks() const;
    // The checked columns, top to bottom.
    std::vector<PayrollColumn> columns() const;

private:
    void addWeek();
    void removeWeek();
    void move(int by);
    void exportPayroll();

    Context& ctx_;
    QListWidget* weeks_ = nullptr;
    QListWidget* columns_ = nullptr;
};

}  // namespace qv
