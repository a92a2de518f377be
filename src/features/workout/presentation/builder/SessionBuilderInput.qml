import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The four questions as expandable tiles, one open at a time; a tile opens once the question before it is
// answered. "BUILD SESSION" below them is enabled once enough answers are chosen.
Item {
    id: root
    required property SessionBuilderViewModel viewModel

    SessionBuilderBackground {
        anchors.fill: parent
    }

    Flickable {
        id: scroller
        objectName: "sessionBuilderScroller"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buildBar.top
        contentHeight: content.height + 24
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: content
            // The column's width in an expanded window, centred.
            width: Math.min(scroller.width, Theme.maxContentWidth)
            x: (scroller.width - width) / 2
            topPadding: 36

            Item {
                x: 24
                width: content.width - 48
                height: 72

                CustomBackButton {
                    objectName: "backButton"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                }
                CustomCloseButton {
                    objectName: "closeButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            ShadowedText {
                heading: true
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Session Builder"
                font: Theme.headlineLarge
                color: Theme.sessionBuilderText
            }

            Item { width: 1; height: 24 }

            // A new build counter makes a new list: every tile closed.
            Repeater {
                model: [root.viewModel.buildCounter]
                delegate: ExpandedTileList {
                    objectName: "questionList"
                    width: content.width
                    itemCount: root.viewModel.questions.count
                    maxOpened: 1
                    itemBuilder: Component {
                        QuestionTile {
                            viewModel: root.viewModel
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: buildBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: buildButton.height + 16 + 42
        color: "#FCFBFB"

        RaisedButton {
            id: buildButton
            objectName: "buildSessionButton"
            // 36 in from the sides, as wide as on the design's phone at most.
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            width: Math.min(parent.width, Theme.designWidth) - 72
            label: "BUILD SESSION"
            color: Theme.sessionBuilderText
            available: root.viewModel.buildEnabled
            disabledColor: Theme.withOpacity(Theme.kinuBlack, 0.3)
            disabledTextColor: "white"
            onActivated: root.viewModel.buildSession()
        }
    }
}
