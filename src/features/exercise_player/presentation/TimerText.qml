import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer

// The time left of the shared countdown of `seconds`, as M:SS, centred in a box 110 wide, with the light-card
// shadow under its digits (a size smaller in a compact window, where the video needs the room). Placing it on
// screen starts that countdown.
Item {
    id: root
    property int seconds
    property color color: Theme.sessionBuilderText
    // The time left as a screen reader says it: "1 minute 31 seconds".
    readonly property string spokenTimeLeft: model.spokenTimeLeft

    implicitWidth: 110
    implicitHeight: face.implicitHeight

    TimerTextModel {
        id: model
        seconds: root.seconds
    }

    TextShadow {
        x: face.x - extent
        y: face.y - extent
        width: face.width + 2 * extent
        height: face.height + 2 * extent
        text: face.text
        font: face.font
        shadow: Theme.lightCardShadow
    }
    InfoText {
        id: face
        objectName: "timerText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: model.timeLeft
        font: Theme.compact ? Theme.displayMedium : Theme.displayLarge
        color: root.color
        Accessible.name: model.spokenTimeLeft
        // The time left is reached with Tab.
        reachable: true
    }
}
