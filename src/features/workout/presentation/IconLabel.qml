import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// An icon tinted in the theme's icon colour and, 8 to its right, a text (body-large when largeText, else
// body-medium).
Row {
    id: root
    property string asset
    property string text
    property real iconSize: 24
    property bool largeText: false

    spacing: 8

    TintedIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: root.iconSize
        height: root.iconSize
        asset: root.asset
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: root.width > 0 ? root.width - root.iconSize - root.spacing : implicitWidth
        text: root.text
        font: root.largeText ? Theme.bodyLarge : Theme.bodyMedium
        color: Theme.bodyColor
        wrapMode: Text.WordWrap
    }
}
