#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace kinu {

class Container;

// The navigation decisions of the shared buttons, made against the module's router and exitSDK.
// One instance per button; it finds the module's container through the engine that created it.
class NavigationActions : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Whether the router could pop when this instance was made (the back button's page was drawn). Known once the
    // component is complete, after its bindings were first evaluated: hence the signal.
    Q_PROPERTY(bool couldPopWhenShown READ couldPopWhenShown NOTIFY couldPopWhenShownChanged)
public:
    explicit NavigationActions(QObject *parent = nullptr);

    bool couldPopWhenShown() const { return m_couldPopWhenShown; }

    // The back button: pops the top page when the router could pop when it was shown, else leaves the module.
    Q_INVOKABLE void back();
    // Pops the top page; does nothing (returns false) on the start page.
    Q_INVOKABLE bool pop();
    // Leaves the module: counters to the host, back to the start page, close requested.
    Q_INVOKABLE void exitSdk();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void couldPopWhenShownChanged();

private:
    Container &container() const;

    bool m_couldPopWhenShown = false;
};

} // namespace kinu
