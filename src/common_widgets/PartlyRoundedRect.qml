import QtQuick
import Kinu.CommonWidgets

// A filled rectangle whose upper and lower corner pairs are rounded separately (the rounded rectangle of this
// Qt version rounds all four corners): the square pair is cut off by clipping a taller rounded rectangle.
Item {
    id: root
    property color color: "white"
    property real radius: 0
    property bool roundTop: true
    property bool roundBottom: true

    clip: !(roundTop && roundBottom)

    Rectangle {
        y: root.roundTop ? 0 : -root.radius
        width: root.width
        height: root.height + (root.roundTop ? 0 : root.radius) + (root.roundBottom ? 0 : root.radius)
        radius: root.radius
        color: root.color
    }
}
