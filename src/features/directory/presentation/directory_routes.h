#pragma once

#include <QString>

namespace kinu {

class RouteTable;

// The directory is the root location "/" and the start page for any `startingPage` no other route claims.
void registerDirectoryRoutes(RouteTable &table);

} // namespace kinu
