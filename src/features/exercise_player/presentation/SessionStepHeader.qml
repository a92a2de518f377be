import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer

// The top row of the phase and preview screens: back, a heading over the step's countdown, next. The heading is
// the step's: focus moves to it when the step appears, and it says `spokenHeading` ("GET READY, next exercise
// Cat-Cow").
Item {
    id: root
    property string heading
    property string spokenHeading: heading
    property int seconds
    property color timerColor: Theme.sessionBuilderText
    signal backTapped()
    signal nextTapped()

    height: 140

    CircleIconButton {
        objectName: "stepBackButton"
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        iconSource: "assets/icon_arrow_back.svg"
        diameter: 40
        accessibleName: "Back"
        pressedByEscape: true
        onTapped: root.backTapped()
    }
    Column {
        anchors.centerIn: parent
        spacing: 4
        Heading {
            objectName: "stepHeading"
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.name: root.spokenHeading
            announcesChanges: true
            text: root.heading
            font: Theme.labelLarge
            color: Theme.kinuNavy
        }
        TimerText {
            anchors.horizontalCenter: parent.horizontalCenter
            seconds: root.seconds
            color: root.timerColor
        }
    }
    CircleIconButton {
        objectName: "stepNextButton"
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        iconSource: "assets/icon_arrow_next.svg"
        diameter: 40
        accessibleName: "Next"
        onTapped: root.nextTapped()
    }
}
