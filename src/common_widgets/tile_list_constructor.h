#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// How an expandable tile list makes its tiles. There is one kind: one tile per index, from the item builder.
// In QML: TileListConstructor.Builder.
namespace TileListConstructor {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Builder };
Q_ENUM_NS(Kind)
} // namespace TileListConstructor

} // namespace kinu
