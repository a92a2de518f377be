#pragma once

#include "container.h"

class QObject;
class QQmlEngine;

namespace kinu {

// View models created by QML find the module's container through their engine.
void attachContainer(QQmlEngine &engine, Container &container);
// The container of the engine that created `object`; throws when there is none.
Container &containerOf(const QObject *object);
// The container attached to `engine`; throws when there is none.
Container &containerOf(QQmlEngine &engine);

} // namespace kinu
