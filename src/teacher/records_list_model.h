#pragma once
#include "teacher/records_list.h"

#include <QAbstractListModel>
#include <memory>

// The records manager's list for a view: one row per listed record. A line's text is made when the
// view asks for it (Qt::DisplayRole), so filling costs nothing per record; Qt::UserRole gives the
// line's record number.
class RecordsListModel final : public QAbstractListModel {
public:
    static constexpr int kRecordNumberRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    // Shows `list` (nothing for an empty pointer); the view's selection starts afresh.
    void SetList(std::shared_ptr<const RecordsList> list);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<const RecordsList> list_;
};
