/*
 * Hands a shared RecordsList to a Qt view: SetList swaps it inside a model reset, rowCount reports
 * its size, and data makes a line's text or gives its record number only when asked.
 */
#include "teacher/records_list_model.h"

void RecordsListModel::SetList(std::shared_ptr<const RecordsList> list)
{
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
}

int RecordsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !list_ ? 0 : list_->Size();
}

QVariant RecordsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !list_ || index.row() >= list_->Size() || index.column() != 0)
        return {};
    if (role == Qt::DisplayRole)
        return list_->Line(index.row());
    if (role == kRecordNumberRole)
        return list_->RecordNumber(index.row());
    return {};
}
