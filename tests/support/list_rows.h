#pragma once

// Reading a view model's list models in tests: one role of one row, one role of every row, a row's inner model.

#include "list_model_base.h"

#include <QStringList>
#include <QVariant>

namespace kinu::testing {

inline QVariant role(ListModelBase *rows, int row, const QByteArray &name)
{
    return rows->index(row, 0).data(rows->roleNames().key(name));
}

inline QStringList column(ListModelBase *rows, const QByteArray &name)
{
    QStringList values;
    for (int i = 0; i < rows->count(); ++i)
        values << role(rows, i, name).toString();
    return values;
}

// The list model a row carries in the role `name` (a list of lists).
inline ListModelBase *innerModel(ListModelBase *rows, int row, const QByteArray &name)
{
    return role(rows, row, name).value<ListModelBase *>();
}

} // namespace kinu::testing
