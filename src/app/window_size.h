#pragma once

#include <QSize>
#include <QString>

namespace kinu {

// Reads a window size given as "WIDTHxHEIGHT" in device-independent pixels ("320x568"), as the module's tools take
// it on their command lines. Throws KinuException naming what is wrong.
QSize windowSizeFrom(const QString &text);

} // namespace kinu
