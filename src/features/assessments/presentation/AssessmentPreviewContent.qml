import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The loaded preview: the name card between the back button and a balancing space, the video, the instruction
// lines, "Input score" and the footer.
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
        y: 80
        width: parent.width
        height: parent.height - y
        radius: 20
        roundBottom: false
        color: "white"
    }

    Item {
        id: header
        x: 24
        y: 56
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
        anchors.topMargin: 16
        width: parent.width
        height: 375
        videoUrl: root.video
    }

    Flickable {
        id: lines
        anchors.top: videoBox.bottom
        anchors.bottom: inputScoreButton.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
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
        anchors.bottomMargin: 16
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
