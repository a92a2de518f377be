#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The directory's two entries and where they lead.
class DirectoryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString assessmentsRoute READ assessmentsRoute CONSTANT)
    Q_PROPERTY(QString prescriptionsRoute READ prescriptionsRoute CONSTANT)
    Q_PROPERTY(QString logo READ logo CONSTANT)
public:
    using QObject::QObject;
    QString assessmentsRoute() const;
    // Prescriptions has no screens yet: the location the host's start pages use, "page not found" until it lands.
    QString prescriptionsRoute() const { return QStringLiteral("/prescriptions"); }
    QString logo() const { return QStringLiteral("assets/kinu_logo_white.svg"); }
    Q_INVOKABLE void open(const QString &route);
};

} // namespace kinu
