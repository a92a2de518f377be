#pragma once

#include "workout.h"

#include <QStringList>

namespace kinu {

// Every media address a session of this workout uses (each exercise's image, name clip, tips clip and video), each
// once, kind by kind (all images first, the videos last) and within a kind in the order the session meets them;
// empty addresses left out. The order is the order they are prefetched in.
QStringList mediaUrlsOf(const Workout &workout);

} // namespace kinu
