#pragma once

#include "route_table.h"

#include <QObject>

#include <any>
#include <memory>

namespace kinu {

// One page of the stack.
struct Page {
    quint64 key = 0;       // unique within the router, so views can tell pages with equal locations apart
    QString location;
    QString routeName;     // empty when no route matches
    QString pageUrl;       // the QML page; the not-found page when no route matches
    RouteParams params;
    std::any extra;        // the value handed along with the navigation
};

// The page stack. The app root mirrors it; all navigation goes through here.
class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentLocation READ currentLocation NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
public:
    Router(std::shared_ptr<const RouteTable> routes, const QString &initialLocation, QObject *parent = nullptr);

    Q_INVOKABLE void push(const QString &location) { push(location, std::any{}); }
    Q_INVOKABLE void replace(const QString &location) { replace(location, std::any{}); }
    void push(const QString &location, std::any extra);
    void replace(const QString &location, std::any extra);
    // Pops the top page; false (and nothing changes) when it is the only one.
    Q_INVOKABLE bool pop();
    Q_INVOKABLE bool canPop() const { return m_pages.size() > 1; }
    // Pops until the current location equals `location`, or until one page is left, as one change of the stack:
    // the pages passed on the way are never on top.
    void popUntil(const QString &location);

    QString currentLocation() const { return m_pages.last().location; }
    int depth() const { return int(m_pages.size()); }
    const QList<Page> &pages() const { return m_pages; }
    const Page *pageByKey(quint64 key) const;

signals:
    void stackChanged();

private:
    Page makePage(const QString &location, std::any extra);

    std::shared_ptr<const RouteTable> m_routes;
    QList<Page> m_pages;
    quint64 m_nextKey = 1;
};

// Pops until the current location equals `location`, or until nothing is left to pop.
void routerPopUntil(Router &router, const QString &location);

} // namespace kinu
