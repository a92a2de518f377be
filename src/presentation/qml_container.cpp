/*
 * Carries the container on the QML engine as an untyped pointer in a dynamic property, which
 * attachContainer() writes and both containerOf() overloads read back.
 */
#include "qml_container.h"

#include <QQmlEngine>

namespace kinu {

namespace {
constexpr const char *kContainerProperty = "_kinuContainer";
}

void attachContainer(QQmlEngine &engine, Container &container)
{
    // Only the address is stored, so the container must outlive the lookups made through this
    // engine.
    engine.setProperty(kContainerProperty, QVariant::fromValue(static_cast<void *>(&container)));
}

Container &containerOf(const QObject *object)
{
    QQmlEngine *engine = object ? qmlEngine(object) : nullptr;
    if (!engine)
        throw KinuException(QStringLiteral("no module container for this component"));
    return containerOf(*engine);
}

Container &containerOf(QQmlEngine &engine)
{
    void *raw = engine.property(kContainerProperty).value<void *>();
    if (!raw)
        throw KinuException(QStringLiteral("no module container for this component"));
    return *static_cast<Container *>(raw);
}

} // namespace kinu
