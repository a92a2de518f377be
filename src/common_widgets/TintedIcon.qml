import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// An SVG of the module's assets drawn in one colour (the colour replaces the drawing's own), rendered at the
// item's size and the screen's pixel density.
Image {
    // Asset path, e.g. "assets/icon_close.svg".
    property string asset
    property color color: Theme.iconsColor

    source: IconUrl.tinted(asset, color)
    sourceSize: Qt.size(width, height)
    fillMode: Image.PreserveAspectFit
    smooth: true
}
