#pragma once

class QQmlEngine;

namespace kinu {

// Installs the image providers the shared components rely on ("image://icon/...": tinted SVG icons).
// The app root calls it once on its engine before loading any QML; tests that load components do the same.
void registerCommonImageProviders(QQmlEngine &engine);

} // namespace kinu
