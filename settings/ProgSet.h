#pragma once

#include "model/result.h"
#include "settings/program_settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qv {

struct Context;

// The Program Settings dialog: password protection, the shift times of
// every day and Optimize Schedule's time limit. Constructing it is the
// dialog's load; loaded() tells whether the settings could be read.
class ProgSet final : public QDialog {
    Q_OBJECT
public:
    explicit ProgSet(Context& ctx, QWidget* parent = nullptr);
    ~ProgSet() override;

    const Status& loaded() const { return loaded_; }
    const ProgramSettings& settings() const { return settings_; }

    static constexpr int kHelpTopic = 55;

private:
    void Check3D1_Click(bool checked);
    void Option3D1_Click(int day);
    void Command1_Click(int index);
    ProgramSettings::Lists shown() const;
    void showLists(const ProgramSettings::Lists& lists);

    Context& ctx_;
    ProgramSettings settings_;
    Status loaded_;
    QCheckBox* check_ = nullptr;
    QPushButton* setPassword_ = nullptr;
    std::array<QRadioButton*, 7> days_{};
    std::array<QComboBox*, 6> lists_{};
    QSpinBox* seconds_ = nullptr;
    QCheckBox* labourBudget_ = nullptr;
};

// Program Settings from the menu: the dialog, or the reason it cannot open.
void ShowProgramSettings(Context& ctx, QWidget* parent);

}  // namespace qv
