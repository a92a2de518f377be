import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The ring around whatever has keyboard focus (its parent), shown while the keyboard is in use: a navy line with a
// white one inside, seen over white cards and dark pictures alike. It takes no input and no room.
Rectangle {
    id: ring
    // The corner radius of the shape it goes round.
    property real shapeRadius: 8

    anchors.fill: parent
    anchors.margins: -4
    z: 100
    radius: shapeRadius + 4
    color: "transparent"
    border.width: 3
    border.color: Theme.kinuNavy
    visible: parent && parent.activeFocus && Keyboard.ringsShown

    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: Math.max(0, ring.radius - 3)
        color: "transparent"
        border.width: 1
        border.color: "white"
    }
}
