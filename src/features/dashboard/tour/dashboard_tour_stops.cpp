// The dashboard in the screenshot tour (the offer to resume a workout on it is the workout's stop).

#include "dashboard_routes.h"
#include "tour_moves.h"
#include "tour_stops.h"

namespace kinu {

void registerDashboardTourStops(TourStops &stops)
{
    stops.add(QStringLiteral("movement-health-dashboard"), QStringLiteral("movement-health-dashboard"),
              startOn(QStringLiteral("movement-health-dashboard"), DashboardRoutes::dashboard()));
}

} // namespace kinu
