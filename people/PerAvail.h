#pragma once

#include "people/PeopleWidgets.h"

#include <QDialog>

#include <memory>

namespace qv {

struct Context;

// Permanent Availability: the permanent availability of the current employee; OK stores it in the employee
// table (the data sheet's OK writes it).
class PerAvail final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 9;

    explicit PerAvail(Context& ctx, QWidget* parent = nullptr);
    ~PerAvail() override;

private:
    void Command1_Click(int index);

    Context& ctx_;
    std::unique_ptr<AvailabilityRows> rows_;
};

}  // namespace qv
