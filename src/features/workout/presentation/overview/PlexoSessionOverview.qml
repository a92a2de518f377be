import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The generated workout before it starts: where it works and its name, four facts, its description, its phases
// with their exercises (each with its video behind an info button) and "GET STARTED".
Item {
    id: root
    property var route

    SessionOverviewViewModel {
        id: screenModel
        objectName: "sessionOverviewViewModel"
    }
    NavigationActions { id: navigation }

    Rectangle {
        anchors.fill: parent
        color: Theme.sessionBuilderTint
    }

    Flickable {
        id: scroller
        objectName: "overviewScroller"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: startBar.top
        contentHeight: page.y + page.height
        flickableDirection: Flickable.VerticalFlick
        clip: true

        PartlyRoundedRect {
            y: 200
            width: scroller.width
            height: Math.max(scroller.height, scroller.contentHeight) - y + 1
            radius: 20
            roundBottom: false
            color: "#FCFBFB"
        }

        Column {
            id: page
            y: 56
            // The column's width in an expanded window, centred.
            width: Math.min(scroller.width, Theme.maxContentWidth)
            x: (scroller.width - width) / 2

            Item {
                x: 24
                width: 35
                height: 35
                CircleIconButton {
                    objectName: "backButton"
                    visible: navigation.couldPopWhenShown
                    iconSource: "assets/icon_arrow_back.svg"
                    diameter: 35
                    accessibleName: "Back"
                    onTapped: navigation.pop()
                }
            }

            ShadowedText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: screenModel.areaOfBody
                font: Theme.labelSmall
                color: Theme.kinuNavy
            }
            Item { width: 1; height: 8 }
            Heading {
                objectName: "workoutName"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(315, page.width - 48)
                text: screenModel.workoutName
                font: Theme.headlineMedium
                color: Theme.kinuNavy
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 24 }

            Grid {
                id: facts
                x: 32
                width: page.width - 64
                columns: 2
                spacing: 12
                readonly property real boxWidth: (width - spacing) / 2

                Repeater {
                    model: [
                        { asset: "assets/clock_icon.svg", text: screenModel.durationText },
                        { asset: "assets/stat_icon.svg", text: screenModel.exercisesText },
                        { asset: "assets/type_icon.svg", text: screenModel.modality },
                        { asset: "assets/weight_icon.svg", text: screenModel.equipmentText }
                    ]
                    delegate: RoundedContainer {
                        required property var modelData
                        required property int index
                        objectName: "fact" + index
                        width: facts.boxWidth
                        height: Math.max(fact.implicitHeight + 24, 48)
                        radius: Theme.smallBorderRadius
                        accessibleName: modelData.text

                        IconLabel {
                            id: fact
                            x: 12
                            y: 12
                            width: facts.boxWidth - 24
                            asset: modelData.asset
                            text: modelData.text
                            iconSize: 24
                        }
                    }
                }
            }

            Item { width: 1; height: 48 }
            InfoText {
                x: 36
                width: page.width - 72
                text: screenModel.description
                font: Theme.bodyMedium
                color: Theme.bodyColor
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 48 }

            Repeater {
                model: screenModel.blocks
                delegate: Column {
                    id: block
                    required property string name
                    required property var exercises
                    required property int index
                    width: page.width

                    // The phase's name, 16 above its rows, which stand 8 apart; 36 below the last.
                    InfoText {
                        objectName: "blockName" + block.index
                        x: 24
                        text: block.name
                        font: Theme.labelSmall
                        color: Theme.kinuNavy
                    }
                    Item { width: 1; height: 16 }
                    Column {
                        width: page.width
                        spacing: 8
                        Repeater {
                            model: block.exercises
                            delegate: ListItemExercise {
                                id: row
                                required property int index
                                required name
                                required imageUrl
                                objectName: "exercise" + block.index + "_" + index
                                x: 16
                                width: page.width - 32
                                onInfoTapped: screenModel.showVideoDialog(block.index, row.index)
                            }
                        }
                    }
                    Item { width: 1; height: 36 }
                }
            }
        }
    }

    Rectangle {
        id: startBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: startButton.height + 16 + 36
        color: "#FCFBFB"

        RaisedButton {
            id: startButton
            objectName: "getStartedButton"
            // 36 in from the sides, as wide as on the design's phone at most.
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            width: Math.min(parent.width, Theme.designWidth) - 72
            label: "GET STARTED"
            color: Theme.sessionBuilderText
            available: screenModel.status === ScreenViewModel.Data
            onActivated: screenModel.getStarted()
        }
    }

    DialogLayer {
        active: screenModel.videoDialogShown
        sourceComponent: ExerciseVideoDialog {
            name: screenModel.videoDialogName
            videoUrl: screenModel.videoDialogUrl
            onCloseTapped: screenModel.closeVideoDialog()
        }
    }
}
