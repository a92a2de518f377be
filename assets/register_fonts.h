#pragma once

#include <QStringList>

namespace kinu {

// Adds every font file bundled under ":/fonts" to the application font database and returns
// the font family names they provide, each once, sorted. Needs a QGuiApplication. Calling it
// again does not load the same files twice. Returns an empty list when no font was bundled.
// With name filters (e.g. "*_400*"), only the matching files are loaded.
QStringList registerFonts(const QStringList &nameFilters = {});

} // namespace kinu
