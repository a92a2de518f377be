// The module's own stops: what it shows before any feature does.

#include "tour.h"
#include "tour_stops.h"

namespace kinu {

void registerModuleTourStops(TourStops &stops)
{
    stops.add(QStringLiteral("empty-keys"), QStringLiteral("empty-keys"),
              [](Tour &t) { return t.waitForLocation(QStringLiteral("/empty-keys")); });
    // No assessment id: no route matches.
    stops.add(QStringLiteral("page-not-found"), QString(), [](Tour &t) {
        t.sendKeys({{"startingPage", "assessment"}});
        return t.waitForLocation(QStringLiteral("/assessment/null"));
    });
}

} // namespace kinu
