#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace kinu {

class Container;

// What the assessment screens' view models share: they find the module's container through the QML engine that
// created them when their component is complete (tests hand it over with attach()), and show one of three
// states: loading, an error with its text, or their content.
class ScreenViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY statusChanged)
public:
    enum Status { Loading, Error, Data };
    Q_ENUM(Status)

    explicit ScreenViewModel(QObject *parent = nullptr);

    Status status() const { return m_status; }
    QString errorMessage() const { return m_errorMessage; }

    // Starts following the module's state. Called once; later calls are ignored.
    void attach(Container &container);
    bool isAttached() const { return m_container != nullptr; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void statusChanged();

protected:
    // The view model now has its container; subscribe to what it shows.
    virtual void onAttached() = 0;
    Container &container() const { return *m_container; }
    void setStatus(Status status, const QString &errorMessage = {});

private:
    Container *m_container = nullptr;
    Status m_status = Loading;
    QString m_errorMessage;
};

} // namespace kinu
