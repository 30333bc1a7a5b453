#pragma once

#include "people/employee_list.h"

#include <QDialog>

class QListView;
class QPushButton;

namespace qv {

struct Context;
class EmployeeListModel;

// Temporary Availabilities: the sorted employee list from which one
// employee's availability for the open week is edited. Closing it marks the
// week changed, so that saving writes the availability into its file.
class TempList final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 60;

    explicit TempList(Context& ctx, QWidget* parent = nullptr);
    ~TempList() override;

    int selectedEntry() const;
    void selectEntry(int entry);

    void done(int result) override;

private:
    void Command1_Click(int index);
    void List1_Click();

    Context& ctx_;
    EmployeeList list_;
    EmployeeListModel* model_ = nullptr;
    QListView* view_ = nullptr;
    QPushButton* edit_ = nullptr;
};

}  // namespace qv
