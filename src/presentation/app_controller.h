#pragma once

#include "container.h"
#include "page_stack_model.h"
#include "router.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace kinu {

// What the app root binds to: the current router (made anew when the start keys change) and the module-wide
// navigation actions. QML sees the module's one instance as the singleton `App` of Kinu.Presentation, once the
// module has attached it to its engine (attachApp).
class AppController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(QObject *router READ router NOTIFY routerChanged)
    Q_PROPERTY(QObject *pages READ pages CONSTANT)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY navigationChanged)
    Q_PROPERTY(QString currentLocation READ currentLocation NOTIFY navigationChanged)
public:
    explicit AppController(Container &container, QObject *parent = nullptr);

    QObject *router() const { return m_router.get(); }
    // The page stack for the view.
    QObject *pages() { return &m_pages; }
    bool canGoBack() const { return m_router && m_router->canPop(); }
    QString currentLocation() const { return m_router ? m_router->currentLocation() : QString(); }

    // Pops the top page, or leaves the module when there is nothing to go back to.
    Q_INVOKABLE void back();
    Q_INVOKABLE void exitSdk();

    static AppController *create(QQmlEngine *engine, QJSEngine *);

signals:
    void routerChanged();
    void navigationChanged();
    // The current location changed (a new router or a move on the stack).
    void locationChanged(const QString &location);

private:
    void adopt(std::shared_ptr<Router> router);
    void noteLocation();

    Container &m_container;
    std::shared_ptr<Router> m_router;
    PageStackModel m_pages;
    Subscription m_routerSubscription;
    QMetaObject::Connection m_stackConnection;
    QString m_lastLocation;
};

// Makes `app` the `App` singleton of `engine`. The engine does not take it over.
void attachApp(QQmlEngine &engine, AppController &app);

} // namespace kinu
