import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Prescriptions

// The preview of the next prescription: "GET READY" over the 5-second countdown, its name and its video. Back
// returns to the exercise before, next starts this one at once.
SessionFrame {
    id: root
    required property PrescriptionOverviewViewModel viewModel

    Column {
        anchors.fill: parent
        anchors.topMargin: 48
        spacing: 24

        SessionStepHeader {
            width: parent.width
            heading: "GET READY"
            seconds: root.viewModel.seconds
            timerColor: Theme.prescriptionsText
            onBackTapped: root.viewModel.previewBack()
            onNextTapped: root.viewModel.previewNext()
        }
        Column {
            width: parent.width
            spacing: 8
            InfoText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "NEXT PRESCRIPTION"
                font: Theme.labelLarge
                color: Theme.prescriptionsText
            }
            Heading {
                objectName: "previewName"
                width: parent.width - 48
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel.exerciseName
                font: Theme.headlineMedium
                color: Theme.kinuNavy
                wrapMode: Text.WordWrap
            }
        }
        StepVideo {
            anchors.horizontalCenter: parent.horizontalCenter
            videoUrl: root.viewModel.videoUrl
            background: root.background
            room: parent.height - y - 16
        }
    }
}
