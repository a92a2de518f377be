import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The end of the session: the workout's name and "Complete", its time, exercises, body area and focus; the close
// button hands the counters to the host and leaves the module.
SessionFrame {
    id: root
    required property WorkoutSessionViewModel viewModel

    Flickable {
        anchors.fill: parent
        contentHeight: page.height + 24
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: page
            width: parent.width
            topPadding: 48
            spacing: 16

            Item {
                width: parent.width
                height: 44
                CircleIconButton {
                    objectName: "completeCloseButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    iconSource: "assets/icon_close.svg"
                    diameter: 40
                    accessibleName: "Close"
                    onTapped: root.viewModel.close()
                }
            }
            RoundedContainer {
                x: 24
                width: parent.width - 48
                height: 140
                accessibleName: title.text + " Complete"
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 8
                    Heading {
                        id: title
                        objectName: "completeTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.viewModel.workoutTitle
                        font: Theme.titleLarge
                        color: Theme.kinuNavy
                        wrapMode: Text.WordWrap
                    }
                    InfoText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "Complete"
                        font: Theme.headlineMedium
                        color: Theme.sessionBuilderText
                    }
                }
            }
            Column {
                x: 24
                width: parent.width - 48
                spacing: 8
                Repeater {
                    model: [
                        { asset: "assets/clock_icon.svg", title: "Time", value: root.viewModel.timeText },
                        { asset: "assets/stat_icon.svg", title: "Exercises", value: root.viewModel.exercisesText },
                        { asset: "assets/icon_body.svg", title: "Body Area", value: root.viewModel.bodyArea },
                        { asset: "assets/type_icon.svg", title: "Focus", value: root.viewModel.focus }
                    ]
                    delegate: CardListTile {
                        required property var modelData
                        required property int index
                        objectName: "statistic" + index
                        width: parent.width
                        asset: modelData.asset
                        title: modelData.title
                        value: modelData.value
                    }
                }
            }
        }
    }
}
