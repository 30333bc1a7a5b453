#pragma once

#include "people/PeopleWidgets.h"

#include <QDialog>

#include <memory>

namespace qv {

struct Context;

// Temporary Availability: the week availability of the current employee; OK writes it, with every other
// employee, to the employee file.
class TemAvail final : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static constexpr int kHelpTopic = 60;

    explicit TemAvail(Context& ctx, QWidget* parent = nullptr);
    ~TemAvail() override;

private:
    void Command1_Click(int index);

    Context& ctx_;
    std::unique_ptr<AvailabilityRows> rows_;
};

}  // namespace qv
