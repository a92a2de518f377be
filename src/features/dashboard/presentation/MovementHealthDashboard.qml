import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Workout
import Kinu.Features.Dashboard

// The dashboard start page: the module's five features as cards under a two-line title and the close control.
Rectangle {
    id: root
    property var route
    color: Theme.kinuBeigeTint

    DashboardViewModel { id: viewModel }

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        contentHeight: content.height + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // The white panel below the top band scrolls with the content.
        PartlyRoundedRect {
            y: 132
            width: scroller.width
            height: Math.max(scroller.height, scroller.contentHeight) - y + 1
            radius: 20
            roundBottom: false
            color: "white"
        }

        // The column's width in an expanded window, centred.
        Column {
            id: content
            width: Math.min(scroller.width, Theme.maxContentWidth)
            x: (scroller.width - width) / 2
            topPadding: 48
            spacing: 12

            Item {
                width: parent.width
                height: 64
                Heading {
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.right: closeButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Movement\nHealth Dashboard"
                    font: Theme.titleMedium
                    color: Theme.kinuNavy
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                CustomCloseButton {
                    id: closeButton
                    objectName: "closeButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Item { width: 1; height: 8 }

            // The offer to go on with an unfinished workout, while there is one.
            ResumeWorkoutCard { width: content.width; bottomGap: 0 }

            Repeater {
                model: viewModel.entries
                delegate: Item {
                    id: entry
                    required property int index
                    required property string title
                    required property string description
                    required property string icon
                    width: content.width
                    // Taller where its texts need more lines: they wrap, never cut.
                    height: Math.max(96, entryTexts.height + 32)

                    RoundedContainer {
                    objectName: "entry" + entry.index
                    x: 16
                    width: entry.width - 32
                    height: entry.height
                    tapEnabled: true
                    accessibleName: entry.title
                    accessibleDescription: entry.description
                    onTapped: viewModel.open(entry.index)

                    Item {
                        width: entry.width - 32
                        height: entry.height

                        Item {
                            id: leading
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 52
                            height: 52
                            DropShadowBox {
                                anchors.fill: parent
                                anchors.margins: -extent
                                radius: 26
                                shadow: Theme.lightCardShadow
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 26
                                color: "white"
                            }
                            TintedIcon {
                                anchors.centerIn: parent
                                width: 26
                                height: 26
                                asset: entry.icon
                            }
                        }
                        Column {
                            id: entryTexts
                            anchors.left: leading.right
                            anchors.leftMargin: 16
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            InfoText {
                                width: parent.width
                                text: entry.title
                                font: Theme.headlineSmall
                                color: Theme.kinuNavy
                                wrapMode: Text.WordWrap
                            }
                            InfoText {
                                width: parent.width
                                text: entry.description
                                font: Theme.bodyMedium
                                color: Theme.bodyColor
                                wrapMode: Text.WordWrap
                            }
                        }
                    }
                }
                }
            }
        }
    }

    PoweredByBottom {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        hasShadow: false
        backgroundColor: "white"
    }
}
