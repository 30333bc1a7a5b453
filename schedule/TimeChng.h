#pragma once

#include "schedule/time_change.h"

#include <QDialog>

class QComboBox;

namespace qv {

struct Context;
class Prompts;

// The Change Times dialog: edits the shift of the grid's current cell.
// Constructing it is the dialog's load: the cell's shift leaves the totals
// until OK or Cancel.
class TimeChng final : public QDialog {
    Q_OBJECT
public:
    explicit TimeChng(Context& ctx, QWidget* parent = nullptr);
    ~TimeChng() override;

    void reject() override;

    // The help topic F1 opens.
    static constexpr int kHelpTopic = 62;

private:
    void Command1_Click(int index);

    TimeChange edit_;
    Prompts& prompts_;
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
};

}  // namespace qv
