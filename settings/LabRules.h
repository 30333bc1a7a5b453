#pragma once

#include "schedule/labour_rules.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace qv {

struct Context;

// The Labor Rules dialog of Program Settings: each rule on or off with its
// limit, the minors' age and the US federal preset. OK stores the rules in
// the database by itself, as Set Password stores the password.
class LabRules final : public QDialog {
    Q_OBJECT
public:
    explicit LabRules(Context& ctx, QWidget* parent = nullptr);
    ~LabRules() override;

    // Why the rules could not be read; the dialog then does not open.
    const std::optional<Error>& problem() const { return problem_; }
    // The rules as the controls show them.
    LabourRules shown() const;
    void showRules(const LabourRules& rules);

private:
    void ok();

    Context& ctx_;
    std::optional<Error> problem_;
    LabourRules rules_;
    std::array<QCheckBox*, kRuleCount> checks_{};
    std::array<QDoubleSpinBox*, kRuleCount> values_{};  // none for the latest end
    QComboBox* latestEnd_ = nullptr;
    QComboBox* age_ = nullptr;
};

// The dialog, or the reason it cannot open; true when the rules were stored.
bool ShowLabourRules(Context& ctx, QWidget* parent);

}  // namespace qv
