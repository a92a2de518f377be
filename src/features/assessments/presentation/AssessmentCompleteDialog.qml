import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The dialog over the whole screen after a side or a whole assessment is confirmed: the title card, the video
// between two bars, and the two buttons. A tap outside it does nothing. Its content (and so its video player)
// exists only while it is shown.
Item {
    id: root
    property string title
    property string statusLine
    property bool hasPrimary: false
    property string primaryLabel
    property string secondaryLabel
    property string video

    signal primary()
    signal secondary()

    Accessible.role: Accessible.Dialog
    Accessible.name: title
    Accessible.description: statusLine

    // The dimmed background takes every tap.
    Rectangle {
        anchors.fill: parent
        color: "#8A000000"
        MouseArea { anchors.fill: parent }
    }

    Loader {
        anchors.fill: parent
        active: root.visible
        sourceComponent: Flickable {
            id: scroller
            // On a short screen the gaps between the cards and the buttons close up first; what still does not fit
            // (large type) scrolls.
            readonly property real fixedHeight: titleCard.height + videoRow.height + buttons.height
            readonly property real gapScale: Math.max(0.2, Math.min(1, (height - fixedHeight - 32) / (100 + 125)))
            contentHeight: Math.max(height, dialogColumn.height + 32)
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: dialogColumn
                y: Math.max(16, (scroller.height - height) / 2)
                width: scroller.width

                RoundedContainer {
                    id: titleCard
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Theme.fittedWidth(335, root.width, 20)
                    height: titles.implicitHeight + 48

                    Column {
                        id: titles
                        x: 24
                        y: 24
                        width: titleCard.width - 48
                        spacing: 8

                        InfoText {
                            objectName: "dialogTitle"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: root.title
                            font.family: Theme.labelSmall.family
                            font.pixelSize: Theme.labelSmall.pixelSize
                            font.weight: Theme.labelSmall.weight
                            font.letterSpacing: Theme.labelSmall.letterSpacing
                            font.capitalization: Font.AllUppercase
                            color: Theme.assessments
                        }
                        Heading {
                            objectName: "dialogStatusLine"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: root.statusLine
                            font: Theme.headlineLarge
                            color: Theme.kinuNavy
                        }
                    }
                }

                Item { width: 1; height: 100 * scroller.gapScale }

                Item {
                    id: videoRow
                    width: parent.width
                    height: videoCard.height

                    // The bars at the edges, rounded on their inner side.
                    Item {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 25
                        height: videoCard.height - 8
                        DropShadowBox {
                            anchors.fill: parent
                            anchors.margins: -extent
                            radius: 20
                            shadow: Theme.cardShadow
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: "white"
                        }
                        // Square outer side: the bar runs on past the screen's edge.
                        Rectangle { width: 20; height: parent.height; color: "white" }
                    }
                    Item {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 25
                        height: videoCard.height - 8
                        DropShadowBox {
                            anchors.fill: parent
                            anchors.margins: -extent
                            radius: 20
                            shadow: Theme.cardShadow
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: "white"
                        }
                        Rectangle { anchors.right: parent.right; width: 20; height: parent.height; color: "white" }
                    }

                    // 285 x 273, narrower on the smallest phones, keeping the video's proportions.
                    RoundedContainer {
                        id: videoCard
                        anchors.centerIn: parent
                        width: Theme.fittedWidth(285, root.width, 45)
                        height: width * 273 / 285

                        CachedVideoPlayerWidget {
                            width: videoCard.width
                            height: videoCard.height
                            videoUrl: root.video
                        }
                    }
                    AssessmentIconStatus {
                        diameter: 35
                        x: videoCard.x + videoCard.width - width / 2 - 4
                        y: videoCard.y - height / 2 + 4
                    }
                }

                Item { width: 1; height: 125 * scroller.gapScale }

                Column {
                    id: buttons
                    width: parent.width

                    RaisedButton {
                        objectName: "dialogPrimaryButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: root.hasPrimary
                        label: root.primaryLabel
                        color: Theme.assessments
                        textColor: "white"
                        onActivated: root.primary()
                    }

                    Item { width: 1; height: 8 }

                    // A text button, on a white ground of its own: on a short screen it comes down over the
                    // page's "Confirm", whose dimmed label would show through its text. Escape presses it too.
                    Pressable {
                        id: secondaryButton
                        objectName: "dialogSecondaryButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Theme.fittedWidth(Theme.buttonWidth, root.width, 36)
                        height: 40
                        accessibleName: root.secondaryLabel
                        pressedByEscape: true
                        focusRingRadius: height / 2
                        onActivated: root.secondary()

                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: "white"
                        }
                        TouchFeedback {
                            anchors.fill: parent
                            radius: height / 2
                            pressed: secondaryButton.pressed
                        }
                        Text {
                            anchors.centerIn: parent
                            text: root.secondaryLabel
                            font.family: Theme.labelLarge.family
                            font.pixelSize: Theme.labelLarge.pixelSize
                            font.weight: Theme.labelLarge.weight
                            font.capitalization: Font.AllUppercase
                            color: Theme.assessments
                        }
                    }
                }
            }
        }
    }
}
