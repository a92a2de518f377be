/*
 * Keeps a map of one model row's role values current. setModel() and setIndex() choose the row,
 * the model's signals lead back to refresh(), and refresh() reads the row anew and reports the map
 * only when it differs from the last one.
 */
#include "list_row.h"

namespace kinu {

ListRow::ListRow(QObject *parent) : QObject(parent) {}

void ListRow::setModel(QAbstractItemModel *model)
{
    if (model == m_model)
        return;
    // These connections would keep refreshing this object for a model it no longer shows.
    for (const auto &connection : std::exchange(m_connections, {}))
        disconnect(connection);
    m_model = model;
    if (model) {
        const auto whole = [this] { refresh(); };
        m_connections = {
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &from, const QModelIndex &to) {
                        // Both ends of the range are included: a change of rows 2 to 4 refreshes
                        // index 4 but not index 5.
                        if (m_index >= from.row() && m_index <= to.row())
                            refresh();
                    }),
            connect(model, &QAbstractItemModel::rowsInserted, this, whole),
            connect(model, &QAbstractItemModel::rowsRemoved, this, whole),
            connect(model, &QAbstractItemModel::rowsMoved, this, whole),
            connect(model, &QAbstractItemModel::modelReset, this, whole),
            connect(model, &QAbstractItemModel::layoutChanged, this, whole),
            connect(model, &QObject::destroyed, this, whole),
        };
    }
    emit modelChanged();
    refresh();
}

void ListRow::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
    refresh();
}

void ListRow::refresh()
{
    QVariantMap values;
    // A destroyed model has already cleared the QPointer when its signal arrives, so the values
    // become empty.
    if (m_model && m_index >= 0 && m_index < m_model->rowCount()) {
        const QModelIndex row = m_model->index(m_index, 0);
        const QHash<int, QByteArray> roles = m_model->roleNames();
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            values.insert(QString::fromUtf8(it.value()), row.data(it.key()));
    }
    if (values == m_values)
        return;
    m_values = values;
    emit valuesChanged();
}

} // namespace kinu
