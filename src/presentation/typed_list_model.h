#pragma once

#include "list_model_base.h"

#include <QList>
#include <QVariant>

#include <functional>

namespace kinu {

// A list model over values of one row type, its roles described once as (name, getter) pairs:
//
//     TypedListModel<Assessment> rows({{"label", [](const Assessment &a) { return QVariant(a.label); }}, ...},
//                                     [](const Assessment &a) { return QVariant(a.id); });
//
// setRows() changes the model row by row: rows whose identity is new are inserted, rows whose identity went are
// removed, kept rows that differ are reported changed. So a view keeps the delegates of unchanged rows (their
// state, their images) across an update. Only when the kept rows come in another order is the model reset.
template<class Row>
class TypedListModel : public ListModelBase {
public:
    struct Role {
        QByteArray name;
        std::function<QVariant(const Row &)> get;
    };
    // The identity of a row; rows with equal identity are "the same row" across updates. Without one, a row's
    // position is its identity.
    using Identity = std::function<QVariant(const Row &)>;

    explicit TypedListModel(QList<Role> roles, Identity identity = {}, QObject *parent = nullptr)
        : ListModelBase(parent), m_roles(std::move(roles)), m_identity(std::move(identity))
    {
    }

    int count() const override { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }
    const Row &at(int row) const { return m_rows.at(row); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int column = role - Qt::UserRole - 1;
        if (!index.isValid() || index.row() >= count() || column < 0 || column >= m_roles.size())
            return {};
        return m_roles.at(column).get(m_rows.at(index.row()));
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (qsizetype i = 0; i < m_roles.size(); ++i)
            names.insert(Qt::UserRole + 1 + int(i), m_roles.at(i).name);
        return names;
    }

    void setRows(QList<Row> next)
    {
        const int before = count();
        if (!m_identity)
            updateByPosition(std::move(next));
        else
            updateByIdentity(std::move(next));
        if (count() != before)
            emit countChanged();
    }

private:
    void updateByPosition(QList<Row> next)
    {
        const qsizetype common = std::min(m_rows.size(), next.size());
        if (next.size() < m_rows.size()) {
            beginRemoveRows({}, int(common), count() - 1);
            m_rows.resize(common);
            endRemoveRows();
        }
        for (qsizetype i = 0; i < common; ++i)
            replaceRow(int(i), next.at(i));
        if (next.size() > m_rows.size()) {
            beginInsertRows({}, count(), int(next.size()) - 1);
            m_rows.append(next.mid(common));
            endInsertRows();
        }
    }

    // A row's key: its identity and how many rows before it in its list share that identity. A list that holds an
    // identity twice holds two rows, matched to the other list's rows of that identity in order.
    using Key = std::pair<QVariant, int>;

    QList<Key> keysOf(const QList<Row> &rows) const
    {
        QList<Key> keys;
        keys.reserve(rows.size());
        QList<QVariant> seenIds;
        for (const Row &row : rows) {
            const QVariant id = m_identity(row);
            int occurrence = 0;
            for (const QVariant &earlier : std::as_const(seenIds))
                occurrence += earlier == id ? 1 : 0;
            seenIds.append(id);
            keys.append({id, occurrence});
        }
        return keys;
    }

    void updateByIdentity(QList<Row> next)
    {
        const QList<Key> nextKeys = keysOf(next);
        QList<Key> keys = keysOf(m_rows);

        // Remove the rows that went, from the bottom up so the indexes above stay valid.
        for (int i = count() - 1; i >= 0; --i) {
            if (!nextKeys.contains(keys.at(i))) {
                beginRemoveRows({}, i, i);
                m_rows.removeAt(i);
                keys.removeAt(i);
                endRemoveRows();
            }
        }
        // The kept rows must be in the same order in both lists, or row moves would be needed: reset instead.
        QList<Key> keptKeys;
        for (const Key &key : nextKeys)
            if (keys.contains(key))
                keptKeys.append(key);
        if (keptKeys != keys) {
            beginResetModel();
            m_rows = std::move(next);
            endResetModel();
            return;
        }
        // Walk the new list: kept rows are updated in place, new ones inserted where they stand.
        for (qsizetype i = 0; i < next.size(); ++i) {
            if (i < keys.size() && keys.at(i) == nextKeys.at(i)) {
                replaceRow(int(i), next.at(i));
                continue;
            }
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, next.at(i));
            keys.insert(i, nextKeys.at(i));
            endInsertRows();
        }
    }

    void replaceRow(int i, const Row &row)
    {
        if (m_rows.at(i) == row)
            return;
        m_rows[i] = row;
        emit dataChanged(index(i), index(i));
    }

    QList<Role> m_roles;
    Identity m_identity;
    QList<Row> m_rows;
};

} // namespace kinu
