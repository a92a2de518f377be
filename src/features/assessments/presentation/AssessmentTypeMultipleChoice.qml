import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// "Multiple Choice": the video, then one button per value, two per row; the chosen one is marked. Tapping the
// chosen one again keeps it.
Flickable {
    id: root
    required property MultipleChoiceInputViewModel viewModel
    required property string video

    contentHeight: content.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: content
        x: 24
        width: root.width - 48

        // 250 x 235; in an expanded window as high as the players' videos, the column leaving the room.
        CachedVideoPlayerWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.expanded ? 400 : 250
            height: Theme.expanded ? 375 : 235
            videoUrl: root.video
        }

        Item { width: 1; height: 36 }

        Grid {
            id: grid
            width: parent.width
            columns: 2
            rowSpacing: 16
            columnSpacing: 8

            Repeater {
                model: root.viewModel.choices
                delegate: Item {
                    id: choice
                    required property int index
                    required property string description
                    required property bool chosen
                    objectName: "choice" + index
                    width: (grid.width - grid.columnSpacing) / 2
                    height: 80

                    // One answer of several: a radio button.
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: choice.description
                    Accessible.checkable: true
                    Accessible.checked: choice.chosen
                    Accessible.onPressAction: if (enabled) root.viewModel.tap(choice.index)
                    // A radio button's first action is Toggle: it chooses the answer as a tap does.
                    Accessible.onToggleAction: if (enabled) root.viewModel.tap(choice.index)

                    DropShadowBox {
                        anchors.fill: parent
                        anchors.margins: -extent
                        radius: Theme.smallBorderRadius
                        shadow: Theme.cardShadow
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.smallBorderRadius
                        color: "white"
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.smallBorderRadius
                        color: choice.chosen ? Theme.assessmentsTint
                                             : "white"

                        TouchFeedback {
                            anchors.fill: parent
                            radius: parent.radius
                            pressed: tapArea.pressed
                        }
                        InfoText {
                            anchors.centerIn: parent
                            width: parent.width - 16
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            text: choice.description
                            font.family: Theme.labelLarge.family
                            font.pixelSize: Theme.labelLarge.pixelSize
                            font.weight: choice.chosen ? Font.Bold : Font.Normal
                            color: choice.chosen ? Theme.kinuNavy : Theme.kinuBlack
                        }
                    }
                    MouseArea {
                        id: tapArea
                        anchors.fill: parent
                        onClicked: root.viewModel.tap(choice.index)
                    }
                }
            }
        }

        Item { width: 1; height: 8 }
    }
}
