#pragma once

#include <QColor>
#include <QQuickImageProvider>
#include <QString>

namespace kinu {

// What an "image://icon/..." address asks for: one SVG of the module's assets and the colour that replaces its own.
struct TintedIconRequest {
    QString resourcePath; // ":/assets/<name>"
    QColor color;

    // Reads "assets/<name>.svg?color=%23RRGGBB" (or "<name>.svg?color=..."; "#AARRGGBB" keeps its alpha).
    // Throws KinuException naming what is wrong: no asset name, a missing asset, a missing or unreadable colour.
    static TintedIconRequest parse(const QString &id);
};

// image://icon/<asset path>?color=%23RRGGBB
// Renders the SVG at the requested size (which the Image already multiplied by the device pixel ratio) and paints
// every covered pixel in the colour, keeping only the icon's coverage: the tint replaces the icon's own colours.
// Drawn by our own code so the software and OpenGL scene graphs show the same pixels.
class TintedIconProvider : public QQuickImageProvider {
public:
    TintedIconProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The work of requestImage without the provider plumbing; throws like TintedIconRequest::parse.
    static QImage render(const TintedIconRequest &request, const QSize &requestedSize);
};

} // namespace kinu
