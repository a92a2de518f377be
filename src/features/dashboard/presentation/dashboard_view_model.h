#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The dashboard's entries for the view, and where a tap on one leads.
class DashboardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One map per entry: title, description, icon, route.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
public:
    using QObject::QObject;
    QVariantList entries() const;
    // Pushes the route of entry `index`.
    Q_INVOKABLE void open(int index);
};

} // namespace kinu
