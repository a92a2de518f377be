import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A text with the theme's soft text shadow under it (its glyphs, offset and blurred, in the shadow colour); the
// shadow goes when the host hides drop shadows. As a page's title (`heading`) it is what Heading is.
Item {
    id: root
    property bool heading: false
    readonly property bool isHeading: heading
    property alias text: face.text
    property alias font: face.font
    property alias color: face.color
    property alias horizontalAlignment: face.horizontalAlignment
    property alias wrapMode: face.wrapMode

    Accessible.role: heading ? Accessible.Heading : Accessible.StaticText
    Accessible.name: text
    activeFocusOnTab: heading

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight

    TextShadow {
        x: face.x - extent
        y: face.y - extent
        width: face.width + 2 * extent
        height: face.height + 2 * extent
        text: face.text
        font: face.font
        horizontalAlignment: face.horizontalAlignment
        wrapMode: face.wrapMode
        shadow: Theme.textShadow
    }
    Text {
        id: face
        width: root.width
    }

    FocusRing {
        shapeRadius: 4
    }
}
