#pragma once

#include "workout.h"

#include <QStringList>

namespace kinu {

// Every media address a session of this workout uses (each exercise's video, image, name clip and tips clip), each
// once, in the order the session meets them; empty addresses left out.
QStringList mediaUrlsOf(const Workout &workout);

} // namespace kinu
