#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace qv {

struct Context;

// A template's name, typed for Save as Template and for a rename.
class TmplName final : public QDialog {
    Q_OBJECT
public:
    TmplName(Context& ctx, const QString& title, const QString& name, QWidget* parent = nullptr);
    QString name() const;

private:
    Context& ctx_;
    QLineEdit* name_ = nullptr;
};

// Apply Template: the templates (renamed and deleted here too), the
// department, the first Sunday, the number of weeks and the folder; OK
// makes the weeks and shows what was dropped.
class ApplyTmpl final : public QDialog {
    Q_OBJECT
public:
    explicit ApplyTmpl(Context& ctx, QWidget* parent = nullptr);

    void renameSelected();
    void deleteSelected();
    void apply();

private:
    void fill(const QString& select);

    Context& ctx_;
    QListWidget* list_ = nullptr;
    QComboBox* dept_ = nullptr;
    QDateEdit* first_ = nullptr;
    QSpinBox* weeks_ = nullptr;
    QLineEdit* folder_ = nullptr;
};

// Schedule > Save as Template: asks for a name and keeps the open week's
// shifts under it.
void SaveAsTemplate(Context& ctx, QWidget* parent);

}  // namespace qv
