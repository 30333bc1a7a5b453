#pragma once

#include <QDialog>

class QListWidget;

namespace qv {

struct Context;

// The Data Type dialog: which graph kind the graph window shows. It sets
// GraphDataChoice (-1 for none) and closes.
class GraphDat final : public QDialog {
    Q_OBJECT
public:
    explicit GraphDat(Context& ctx, QWidget* parent = nullptr);

public:
    // Cancel, Esc and the close box: no choice.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click(int index);

    Context& ctx_;
    QListWidget* list_;
};

}  // namespace qv
