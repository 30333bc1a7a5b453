/*
 * Presents the employee list to Qt views by reading it on demand and keeping no copy, so the list
 * must outlive the model.
 */
#include "people/EmployeeListModel.h"

#include "people/employee_list.h"

namespace qv {

EmployeeListModel::EmployeeListModel(const EmployeeList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

int EmployeeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.size();
}

QVariant EmployeeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return list_.name(index.row());
    return {};
}

void EmployeeListModel::reload() {
    // The empty reset makes attached views drop their selection and ask for the rows again.
    beginResetModel();
    endResetModel();
}

}  // namespace qv
