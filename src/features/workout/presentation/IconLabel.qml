import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// An icon tinted in the theme's icon colour and, 8 to its right, a text (body-large when largeText, else
// body-medium). As wide as both unless given a width, in which the text wraps.
Item {
    id: root
    property string asset
    property string text
    property real iconSize: 24
    property bool largeText: false

    implicitWidth: iconSize + 8 + label.implicitWidth
    implicitHeight: Math.max(iconSize, label.implicitHeight)

    TintedIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: root.iconSize
        height: root.iconSize
        asset: root.asset
    }
    InfoText {
        id: label
        x: root.iconSize + 8
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - x
        text: root.text
        font: root.largeText ? Theme.bodyLarge : Theme.bodyMedium
        color: Theme.bodyColor
        wrapMode: Text.WordWrap
    }
}
