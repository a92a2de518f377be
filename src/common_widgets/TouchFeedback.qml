import QtQuick
import Kinu.CommonWidgets

// The highlight shown while a tappable shape is pressed. It has the shape's own corner radius, so the feedback
// stays inside rounded corners and circles without any mask.
Rectangle {
    property bool pressed: false

    color: "#66BCBCBC"
    opacity: pressed ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 120 } }
}
