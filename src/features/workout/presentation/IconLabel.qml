import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A tinted icon from the module's assets and, 8 to its right, a text in the body style (large or medium).
Row {
    id: root
    // Asset path, e.g. "assets/icon_clock.svg".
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
        color: Theme.iconsColor
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: root.largeText ? Theme.bodyLarge : Theme.bodyMedium
        color: Theme.bodyColor
    }
}
