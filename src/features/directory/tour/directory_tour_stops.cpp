// The directory in the screenshot tour (the offer to resume a workout on it is the workout's stop).

#include "tour_moves.h"
#include "tour_stops.h"

namespace kinu {

void registerDirectoryTourStops(TourStops &stops)
{
    stops.add(QStringLiteral("directory"), QStringLiteral("directory"), startOn(QStringLiteral("directory"), QStringLiteral("/")));
}

} // namespace kinu
