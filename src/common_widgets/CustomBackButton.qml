import QtQuick
import Kinu.CommonWidgets

// The frame's back button: pops the page when there was a page to go back to when it was shown, otherwise
// leaves the module.
CircleIconButton {
    iconSource: "assets/icon_arrow_back.svg"
    diameter: 35
    innerPadding: 0
    accessibleName: "Back"
    // On a page, Escape does what Back does.
    pressedByEscape: true
    onTapped: navigation.back()

    NavigationActions { id: navigation }
}
