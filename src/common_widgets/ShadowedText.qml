import QtQuick
import Kinu.Presentation

// A text with the theme's soft text shadow under it (a copy of the text, offset, in the shadow colour); the
// shadow goes when the host hides drop shadows.
Item {
    id: root
    property alias text: face.text
    property alias font: face.font
    property alias color: face.color
    property alias horizontalAlignment: face.horizontalAlignment
    property alias wrapMode: face.wrapMode

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight

    Text {
        visible: !Theme.hideDropShadow
        x: Theme.textShadow.offsetX
        y: Theme.textShadow.offsetY
        width: face.width
        text: face.text
        font: face.font
        horizontalAlignment: face.horizontalAlignment
        wrapMode: face.wrapMode
        color: Theme.textShadow.color
    }
    Text {
        id: face
        width: root.width
    }
}
