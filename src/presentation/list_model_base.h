#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// What QML sees of every typed list model: the rows with their named roles, and how many there are.
class ListModelBase : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ListModelBase)
    QML_UNCREATABLE("made by view models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    virtual int count() const = 0;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : count(); }

signals:
    void countChanged();
};

} // namespace kinu
