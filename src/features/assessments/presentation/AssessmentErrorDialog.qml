import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The alert after a failed submission: "Error", the failure's text and "Close". A tap outside also closes it.
Item {
    id: root
    property string message

    signal closed()

    Accessible.role: Accessible.AlertMessage
    Accessible.name: errorTitle.text
    Accessible.description: message

    Rectangle {
        anchors.fill: parent
        color: "#8A000000"
        MouseArea {
            anchors.fill: parent
            onClicked: root.closed()
        }
    }

    Item {
        id: alert
        anchors.centerIn: parent
        width: parent.width - 80
        height: content.implicitHeight

        DropShadowBox {
            anchors.fill: parent
            anchors.margins: -extent
            radius: 4
            elevation: Theme.hideDropShadow ? 0 : 24
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "white"
            // Taps on the alert itself do not close it.
            MouseArea { anchors.fill: parent }
        }

        Column {
            id: content
            width: parent.width

            Heading {
                id: errorTitle
                objectName: "errorDialogTitle"
                width: parent.width
                leftPadding: 24
                rightPadding: 24
                topPadding: 24
                text: "Error"
                font: Theme.titleLarge
                color: Theme.kinuBlack
            }
            InfoText {
                objectName: "errorDialogMessage"
                width: parent.width
                leftPadding: 24
                rightPadding: 24
                topPadding: 20
                bottomPadding: 24
                wrapMode: Text.Wrap
                text: root.message
                font: Theme.bodyMedium
                color: Theme.bodyColor
            }
            Item {
                width: parent.width
                height: 52

                Pressable {
                    id: closeButton
                    objectName: "errorDialogClose"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: closeLabel.implicitWidth + 16
                    height: 36
                    accessibleName: closeLabel.text
                    pressedByEscape: true
                    focusRingRadius: 4
                    onActivated: root.closed()

                    TouchFeedback {
                        anchors.fill: parent
                        radius: 4
                        pressed: closeButton.pressed
                    }
                    InfoText {
                        id: closeLabel
                        anchors.centerIn: parent
                        text: "Close"
                        font: Theme.labelLarge
                        color: Theme.primaryColor
                    }
                }
            }
        }
    }
}
