import QtQuick
import Kinu.Presentation
import Kinu.Features.ExercisePlayer

// The time left of the shared countdown of `seconds`, as M:SS, centred in a box 110 wide, with the light-card
// text shadow. Placing it on screen starts that countdown.
Item {
    id: root
    property int seconds
    property color color: Theme.sessionBuilder

    implicitWidth: 110
    implicitHeight: face.implicitHeight

    TimerTextModel {
        id: model
        seconds: root.seconds
    }

    Text {
        visible: !Theme.hideDropShadow
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.lightCardShadow.offsetY
        text: face.text
        font: face.font
        color: Theme.lightCardShadow.color
    }
    Text {
        id: face
        objectName: "timerText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: model.timeLeft
        font: Theme.displayLarge
        color: root.color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
