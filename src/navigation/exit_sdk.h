#pragma once

namespace kinu {

class Container;

// The one way out of the module: sends the usage counters to the host, pops to the start page and, when nothing
// is left to pop, asks the host to close the module. Does not wait for the host.
void exitSDK(Container &container);

} // namespace kinu
