import QtQuick
import Kinu.CommonWidgets

// Leaves the module.
CircleIconButton {
    iconSource: "assets/icon_close.svg"
    diameter: 35
    innerPadding: 0
    accessibleName: "Close"
    onTapped: navigation.exitSdk()

    NavigationActions { id: navigation }
}
