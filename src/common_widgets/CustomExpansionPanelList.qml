import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A vertical list of beige cards, one per panel, each a header row with an open/closed icon and a body that shows
// when the panel is open. The list keeps no open state of its own: a panel is open when its model entry's
// `expandedRole` says so. A tap on a header reports the panel and whether it was open.
Column {
    id: root
    property var panels: []
    property string expandedRole: "expanded"
    // The model entry's field whose text names a panel's header to screen readers.
    property string nameRole: "name"
    // Their root items declare `property var panel` (the model entry) and `property bool expanded`; the list
    // keeps both up to date.
    property Component header
    property Component body
    property int animationDuration: 200

    signal headerTapped(int index, bool wasExpanded)

    Repeater {
        id: repeater
        model: root.panels

        delegate: Column {
            id: entry
            required property var model
            required property int index
            readonly property bool expanded: !!model[root.expandedRole]
            // The entries are made in order, so the one before is there when this one is made.
            readonly property var previous: index > 0 ? repeater.itemAt(index - 1) : null
            readonly property bool previousExpanded: previous !== null && previous.expanded
            readonly property bool last: index === repeater.count - 1

            width: root.width

            // Gap before an open panel whose predecessor is closed.
            Item {
                width: 1
                height: entry.expanded && entry.index > 0 && !entry.previousExpanded ? 16 : 0
                Behavior on height { NumberAnimation { duration: root.animationDuration } }
            }

            Item {
                width: parent.width
                height: card.height + 8

                DropShadowBox {
                    anchors.fill: card
                    anchors.margins: -extent
                    radius: card.radius
                    elevation: Theme.hideDropShadow ? 0 : 3
                }

                Rectangle {
                    id: card
                    y: 4
                    width: parent.width
                    height: headerRow.height + bodyArea.height
                    radius: 10
                    color: Theme.kinuBeige

                    Pressable {
                        id: headerRow
                        objectName: "panelHeader" + entry.index
                        width: parent.width
                        height: Math.max(48, headerLoader.height)

                        // The header opens its panel: one answer of several, a radio button checked while open.
                        accessibleRole: Accessible.RadioButton
                        accessibleName: String(entry.model[root.nameRole] ?? "")
                        checked: entry.expanded
                        focusRingRadius: card.radius
                        onActivated: root.headerTapped(entry.index, entry.expanded)

                        TouchFeedback {
                            anchors.fill: parent
                            radius: card.radius
                            pressed: headerRow.pressed
                        }
                        Loader {
                            id: headerLoader
                            anchors.left: parent.left
                            anchors.right: icon.left
                            anchors.verticalCenter: parent.verticalCenter
                            sourceComponent: root.header
                        }
                        Binding { target: headerLoader.item; property: "panel"; value: entry.model; when: headerLoader.item !== null }
                        Binding { target: headerLoader.item; property: "expanded"; value: entry.expanded; when: headerLoader.item !== null }
                        // A green check while open, a down arrow while closed; the incoming one turns in.
                        Item {
                            id: icon
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 35
                            height: 35

                            CheckMark {
                                anchors.fill: parent
                                color: "#43BE4D"
                                scale: entry.expanded ? 1 : 0
                                rotation: entry.expanded ? 360 : 270
                                Behavior on scale { NumberAnimation { duration: 350 } }
                                Behavior on rotation { NumberAnimation { duration: 350 } }
                            }
                            TintedIcon {
                                anchors.fill: parent
                                asset: "assets/icon_arrow_down.svg"
                                color: Theme.iconsColor
                                scale: entry.expanded ? 0 : 1
                                rotation: entry.expanded ? 270 : 360
                                Behavior on scale { NumberAnimation { duration: 350 } }
                                Behavior on rotation { NumberAnimation { duration: 350 } }
                            }
                        }
                    }

                    // The body fades in while the card grows; closed, it takes no height.
                    Item {
                        id: bodyArea
                        anchors.top: headerRow.bottom
                        width: parent.width
                        height: entry.expanded ? bodyLoader.height : 0
                        clip: true
                        Behavior on height { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutQuad } }

                        Loader {
                            id: bodyLoader
                            width: parent.width
                            sourceComponent: root.body
                            opacity: entry.expanded ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: root.animationDuration * 0.6 } }
                        }
                        Binding { target: bodyLoader.item; property: "panel"; value: entry.model; when: bodyLoader.item !== null }
                        Binding { target: bodyLoader.item; property: "expanded"; value: entry.expanded; when: bodyLoader.item !== null }
                    }
                }
            }

            // Gap after an open panel that is not the last.
            Item {
                width: 1
                height: entry.expanded && !entry.last ? 16 : 0
                Behavior on height { NumberAnimation { duration: root.animationDuration } }
            }
        }
    }
}
