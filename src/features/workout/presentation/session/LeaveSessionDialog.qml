import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// "Leave without finishing?": stay (the exercise goes on) or leave for the module's start page. A tap beside it
// does not close it.
SessionDialogPanel {
    id: root
    required property WorkoutSessionViewModel viewModel

    title: "Leave without finishing?"

    onCloseTapped: root.viewModel.stayAndFinish()

    Column {
        width: parent.width
        spacing: 16
        Heading {
            objectName: "leaveTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Leave without finishing?"
            font: Theme.titleLarge
            color: Theme.kinuNavy
            wrapMode: Text.WordWrap
        }
        InfoText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "If you leave now, this session won’t be saved."
            font: Theme.bodyMedium
            color: Theme.bodyColor
            wrapMode: Text.WordWrap
        }
        RaisedButton {
            objectName: "stayButton"
            width: parent.width
            label: "STAY AND FINISH"
            color: Theme.sessionBuilderText
            onActivated: root.viewModel.stayAndFinish()
        }
        Pressable {
            objectName: "leaveAnywayButton"
            width: parent.width
            height: 44
            accessibleName: "LEAVE ANYWAY"
            focusRingRadius: 4
            onActivated: root.viewModel.leaveAnyway()
            InfoText {
                anchors.centerIn: parent
                text: "LEAVE ANYWAY"
                font: Theme.labelLarge
                color: Theme.sessionBuilderText
            }
        }
    }
}
