#pragma once

// The stops of the screenshot tour. Each feature registers the stops of its screens beside its code, in
// src/features/<f>/tour/<f>_tour_stops.cpp:
//
//     void kinu::register<F>TourStops(kinu::TourStops &stops);
//
// and the build collects the features that have one (cmake/KinuFeature.cmake), as it collects their routes; the
// module's own stops (no keys, no page) are in kinu_tour/module_tour_stops.cpp.

#include <QList>
#include <QString>

#include <functional>

namespace kinu {

class Tour;

struct TourStop {
    // Named after the route and then the state ("health-score-expanded"); `scripts/tour --only PREFIX` and the
    // tests that walk the tour take stops by this name.
    QString name;
    // The name of the route (RouteTable) whose page the stop shows; empty for a location no route matches.
    QString route;
    // Brings a fresh module to the screen and state; false when it could not (Tour::fail or a wait says why).
    std::function<bool(Tour &)> go;
};

class TourStops {
public:
    // Throws KinuException when the name is taken already.
    void add(const QString &name, const QString &route, std::function<bool(Tour &)> go);
    const QList<TourStop> &all() const { return m_stops; }

private:
    QList<TourStop> m_stops;
};

// Every stop of the module, in the order the tour takes them (generated: tour_stop_registry.cpp.in).
const TourStops &tourStops();

void registerModuleTourStops(TourStops &stops);

} // namespace kinu
