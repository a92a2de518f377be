import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The loaded preview: the name card between the back button and a balancing space, the video, the instruction
// lines, "Input score" and the footer. In a compact window the panel and the card start higher, and the video
// shares the room above "Input score" with the instruction lines (at least half of it), so both are on screen;
// lines that do not fit scroll.
Item {
    id: root
    property string label
    property string video
    property var cues: []

    signal inputScore()

    Rectangle {
        anchors.fill: parent
        color: Theme.assessmentsTint
    }
    PartlyRoundedRect {
        y: Theme.compact ? 36 : 80
        width: parent.width
        height: parent.height - y
        radius: 20
        roundBottom: false
        color: "white"
    }

    Item {
        id: header
        x: 24
        y: Theme.compact ? 12 : 56
        width: parent.width - 48
        height: nameCard.height

        CustomBackButton {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }

        // Clear of the back button on either side, narrower on the smallest phones.
        RoundedContainer {
            id: nameCard
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.fittedWidth(225, parent.width, 35 + 8)
            height: names.implicitHeight + 24

            Column {
                id: names
                y: 12
                width: nameCard.width
                spacing: 8

                InfoText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "ASSESSMENT"
                    font: Theme.labelSmall
                    color: Theme.assessments
                }
                Heading {
                    objectName: "previewLabel"
                    width: parent.width - 16
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.label
                    font: Theme.headlineMedium
                    color: Theme.displayColor
                }
            }
        }

        // Balances the back button, so the card sits in the middle.
        Item {
            anchors.right: parent.right
            width: 35
            height: 35
        }
    }

    CachedVideoPlayerWidget {
        id: videoBox
        anchors.top: header.bottom
        anchors.topMargin: Theme.compact ? 8 : 16
        width: parent.width
        readonly property real room: inputScoreButton.y - 8 - y
        height: Theme.compact ? Math.max(room / 2, room - instructions.height) : 375
        videoUrl: root.video
    }

    Flickable {
        id: lines
        anchors.top: videoBox.bottom
        anchors.bottom: inputScoreButton.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.maxContentWidth) - 48
        contentHeight: instructions.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        InstructionsList {
            id: instructions
            width: lines.width
            instructions: root.cues
            color: Theme.assessments
        }
    }

    RaisedButton {
        id: inputScoreButton
        objectName: "inputScoreButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: footer.top
        anchors.bottomMargin: Theme.compact ? 8 : 16
        label: "Input score"
        onActivated: root.inputScore()
    }

    PoweredByBottom {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        hasShadow: false
        backgroundColor: "white"
    }
}
