import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.HealthScore

// The loaded health score: the header, the score ring on its card, the "Body Segments" heading with SEE ALL /
// SEE LESS for a long list, and one card per listed flag, scrolling together. Opening the long list folds the
// header away and shrinks the card and the ring, all over 500 ms.
StackScaffold {
    id: root
    required property HealthScoreViewModel viewModel
    readonly property bool expanded: viewModel.expanded
    readonly property int resizeDuration: 500

    backgroundColor: Theme.kinuNavyTint
    panelTopOffset: 200

    body: Component {
        Flickable {
            id: scroller
            objectName: "healthScoreScroller"
            contentHeight: content.height + 24
            flickableDirection: Flickable.VerticalFlick
            clip: true

            Column {
                id: content
                // The column's width in an expanded window, centred.
                width: Math.min(scroller.width, Theme.maxContentWidth)
                x: (scroller.width - width) / 2

                // The header folds away while the long list is open.
                Item {
                    objectName: "healthScoreHeader"
                    width: parent.width
                    height: root.expanded ? 0 : header.implicitHeight + 16
                    clip: true
                    Behavior on height { NumberAnimation { duration: root.resizeDuration } }

                    Column {
                        id: header
                        width: parent.width
                        spacing: 8

                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            source: "qrc:/assets/kinu_logo_small.png"
                            height: 16
                            // The picture's own proportions at 16 high.
                            width: sourceSize.height > 0 ? height * sourceSize.width / sourceSize.height : 0
                            fillMode: Image.PreserveAspectFit
                        }
                        ShadowedText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            heading: true
                            text: "Health Score"
                            font: Theme.headlineLarge
                            color: Theme.kinuNavy
                        }
                    }
                }

                RoundedContainer {
                    objectName: "scoreCard"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.expanded ? 200 : 275
                    height: root.expanded ? 180 : 235
                    Behavior on width { NumberAnimation { duration: root.resizeDuration } }
                    Behavior on height { NumberAnimation { duration: root.resizeDuration } }

                    Item {
                        id: card
                        width: parent.width
                        height: parent.height

                        ScoreRing {
                            id: ring
                            objectName: "scoreRing"
                            anchors.centerIn: parent
                            width: root.expanded ? 130 : 180
                            height: width
                            Behavior on width { NumberAnimation { duration: root.resizeDuration } }
                            strokeWidth: root.expanded ? 24 : 36
                            color: Theme.kinuNavy
                            trackColor: Theme.kinuNavyTint
                            // Fills from empty when shown, and follows the score after that.
                            progress: 0
                            Behavior on progress { NumberAnimation { duration: root.resizeDuration; easing.type: Easing.OutCubic } }
                            Component.onCompleted: progress = Qt.binding(() => root.viewModel.score / 100)
                            Accessible.role: Accessible.ProgressBar
                            Accessible.name: "Health Score " + root.viewModel.score + " out of 100"
                            // The score is what the page is for: Tab lands on it.
                            activeFocusOnTab: true
                            FocusRing { shapeRadius: ring.width / 2 }
                        }
                        // Inside the ring's hole: large type that would run into the ring is drawn smaller.
                        ShadowedText {
                            objectName: "scoreText"
                            anchors.centerIn: ring
                            readonly property real hole: ring.width - 2 * ring.strokeWidth - 8
                            scale: Math.min(1, hole / Math.max(1, Math.hypot(implicitWidth, implicitHeight * 0.6)))
                            text: root.viewModel.score
                            font: root.expanded ? Theme.displaySmall : Theme.displayLarge
                            color: Theme.kinuNavy
                        }
                        InfoText {
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.rightMargin: 16
                            anchors.bottomMargin: 12
                            text: "/100"
                            font: Theme.labelMedium
                            color: Theme.kinuNavy
                        }
                    }
                }

                Item { width: 1; height: 24 }

                Item {
                    x: 24
                    width: content.width - 48
                    height: Math.max(heading.implicitHeight, seeAll.height)

                    Heading {
                        id: heading
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Body Segments"
                        font: Theme.headlineSmall
                        color: Theme.kinuNavy
                    }

                    // SEE ALL or SEE LESS: one label, and a control for each in its place, focus passing between
                    // them so that a screen reader hears which.
                    Item {
                        id: seeAll
                        objectName: "seeAllButton"
                        visible: root.viewModel.seeAllShown
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 95
                        height: 36

                        Pressable {
                            id: seeAllControl
                            anchors.fill: parent
                            visible: !root.expanded
                            accessibleName: "SEE ALL"
                            focusTwin: seeLessControl
                            onActivated: root.viewModel.toggleExpanded()
                        }
                        Pressable {
                            id: seeLessControl
                            anchors.fill: parent
                            visible: root.expanded
                            accessibleName: "SEE LESS"
                            focusTwin: seeAllControl
                            onActivated: root.viewModel.toggleExpanded()
                        }
                        Row {
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                id: seeAllLabel
                                objectName: "seeAllLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.expanded ? "SEE LESS" : "SEE ALL"
                                font: Theme.labelMedium
                                color: Theme.kinuNavy
                            }
                            TintedIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                asset: root.expanded ? "assets/icon_arrow_up.svg" : "assets/icon_arrow_down.svg"
                            }
                        }
                        TouchFeedback {
                            anchors.fill: parent
                            radius: 8
                            pressed: seeAllControl.pressed || seeLessControl.pressed
                        }
                    }
                }

                Item { width: 1; height: 12 }

                Column {
                    x: 24
                    width: content.width - 48
                    spacing: 12

                    Repeater {
                        model: root.viewModel.flags
                        delegate: BodyFlagCard {
                            required property int index
                            required property string label
                            // The card's own status, filled from the row: a property of the same name declared
                            // here would hide it, and the card would tell screen readers nothing.
                            required status
                            required property color statusColor
                            objectName: "flag" + index
                            width: parent.width
                            text: label
                            squareColor: statusColor
                            // The 1st, 3rd, 5th ... card on beige, the others on white.
                            color: index % 2 === 0 ? "#F5F1EB" : "white"
                            squareShadowAbove: root.viewModel.statusShadowAbove
                            squareShadowBelow: root.viewModel.statusShadowBelow
                        }
                    }
                }
            }
        }
    }
}
