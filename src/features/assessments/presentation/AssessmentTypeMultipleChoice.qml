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
                delegate: Pressable {
                    id: choice
                    required property int index
                    required property string description
                    required property bool chosen
                    objectName: "choice" + index
                    width: (grid.width - grid.columnSpacing) / 2
                    height: 80

                    // One answer of several: a radio button, whose first action (Toggle) chooses it as a tap does.
                    accessibleRole: Accessible.RadioButton
                    accessibleName: choice.description
                    checked: choice.chosen
                    focusRingRadius: Theme.smallBorderRadius
                    onActivated: root.viewModel.tap(choice.index)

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
                            pressed: choice.pressed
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
                }
            }
        }

        Item { width: 1; height: 8 }
    }
}
