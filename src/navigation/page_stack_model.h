#pragma once

#include "router.h"

#include <QAbstractListModel>
#include <QPointer>

namespace kinu {

// The router's pages as a list model, changed row by row (a push inserts one row, a pop removes one), so the
// view creates only the page that came and destroys only the pages that went.
class PageStackModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { KeyRole = Qt::UserRole + 1, LocationRole, UrlRole, RouteNameRole, ParamsRole, IsTopRole };

    explicit PageStackModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // Follows another router (a new one after the start keys changed): its pages replace all rows.
    void setRouter(Router *router);

    int count() const { return int(m_keys.size()); }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void sync();

    QPointer<Router> m_router;
    QList<quint64> m_keys;
    QMetaObject::Connection m_connection;
};

} // namespace kinu
