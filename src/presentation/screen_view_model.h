#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace kinu {

class Container;
struct Page;

// The base of every screen's view model. It finds the module's container through the QML engine that created it
// when its component is complete (tests hand it over with attach()), and shows one of three states: loading, an
// error with its text, or its content. AsyncScreen switches between the three.
//
// A screen that reads its route (path parameters, the value handed along with the navigation) is given its
// page's key (`pageKey: route.key`) and reads the page with page().
class ScreenViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(ScreenViewModel)
    QML_UNCREATABLE("the base of the screens' view models")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY statusChanged)
    Q_PROPERTY(int pageKey READ pageKey WRITE setPageKey NOTIFY pageKeyChanged)
public:
    enum Status { Loading, Error, Data };
    Q_ENUM(Status)

    explicit ScreenViewModel(QObject *parent = nullptr);

    Status status() const { return m_status; }
    QString errorMessage() const { return m_errorMessage; }
    int pageKey() const { return m_pageKey; }
    void setPageKey(int key);

    // Starts following the module's state. Called once; later calls are ignored.
    void attach(Container &container);
    bool isAttached() const { return m_container != nullptr; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void statusChanged();
    void pageKeyChanged();

protected:
    // The view model now has its container; subscribe to what it shows.
    virtual void onAttached() = 0;
    // The page key changed after the view model was attached.
    virtual void onPageKeyChanged() {}
    Container &container() const { return *m_container; }
    // This screen's page on the current router; null without a page key or once the page is gone.
    const Page *page() const;
    void setStatus(Status status, const QString &errorMessage = {});

private:
    // The host hears that this screen could not show what it loads, with the text its error screen holds.
    void reportLoadFailure();

    Container *m_container = nullptr;
    Status m_status = Loading;
    QString m_errorMessage;
    int m_pageKey = 0; // the router's page keys count up from 1
};

} // namespace kinu
