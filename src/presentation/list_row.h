#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// One row of a list model, for QML that shows a row without being the model's delegate (a tile that a generic
// list makes by index): `values` holds the row's roles by name and follows the row's changes, so bindings to it
// update with the row. Empty while the row does not exist.
//
//     ListRow { id: question; model: root.viewModel.questions; index: root.index }   ...   question.values.type
class ListRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QVariantMap values READ values NOTIFY valuesChanged)
public:
    explicit ListRow(QObject *parent = nullptr);

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    int index() const { return m_index; }
    void setIndex(int index);
    QVariantMap values() const { return m_values; }

signals:
    void modelChanged();
    void indexChanged();
    void valuesChanged();

private:
    void refresh();

    QPointer<QAbstractItemModel> m_model;
    int m_index = -1;
    QVariantMap m_values;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kinu
