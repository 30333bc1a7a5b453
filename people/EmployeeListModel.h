#pragma once

#include <QAbstractListModel>

namespace qv {

class EmployeeList;

// The sorted employee list as a list model, so that a list of thousands of
// employees costs no widget item each. Reads the list on every call.
class EmployeeListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit EmployeeListModel(const EmployeeList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The list changed as a whole.
    void reload();

private:
    const EmployeeList& list_;
};

}  // namespace qv
