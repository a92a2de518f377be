#pragma once

#include <QString>

namespace kinu {

class Container;

// The start route for the keys current now.
QString currentStartRoute(Container &container);

// Pops to the start page (the workout player's way back).
void goToInitialRoute(Container &container);

} // namespace kinu
