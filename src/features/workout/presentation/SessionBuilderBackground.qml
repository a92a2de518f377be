import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The session builder's backdrop: the session-builder colour at 10 % with the light panel from 200 down.
Item {
    Rectangle {
        anchors.fill: parent
        color: Theme.sessionBuilderTint
    }
    PartlyRoundedRect {
        y: 200
        width: parent.width
        height: parent.height - y
        radius: 20
        roundBottom: false
        color: "#FCFBFB"
    }
}
