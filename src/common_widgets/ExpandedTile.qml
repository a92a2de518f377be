import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A white card whose header opens and closes the body below it, as its controller says.
// Tapping or pressing the header toggles the controller and then emits tapped(). When not `available`, the header
// says it is unavailable and does not respond, yet keeps its place in the Tab order.
Item {
    id: root
    property Component title
    property Component trailing
    // Degrees the trailing part turns while open.
    property real trailingRotation: 0
    property Component content
    property ExpandedTileThemeData look: ExpandedTileThemeData {}
    property ExpandedTileController controller: ExpandedTileController {}
    // A cubic Bézier easing (the default is "ease").
    property var animationCurve: [0.25, 0.1, 0.25, 1.0, 1.0, 1.0]
    property int animationDuration: 200
    // The tile's position in an ExpandedTileList (-1 outside one).
    property int index: -1
    readonly property bool open: controller ? controller.open : false
    // The header's name for screen readers, as a rule the title's text.
    property string accessibleName
    property bool available: true

    signal tapped()

    // A tap on the header, or a screen reader's press on it.
    function headerTapped() {
        if (root.controller)
            root.controller.toggle()
        root.tapped()
    }

    implicitWidth: 360
    implicitHeight: card.height + 4 + 4

    DropShadowBox {
        anchors.fill: card
        anchors.margins: -extent
        radius: Theme.mediumBorderRadius
        shadow: root.open ? Theme.openTileShadow : Theme.cardShadow
    }

    Column {
        id: card
        x: 16
        y: 4
        width: root.width - 32

        Pressable {
            id: header
            width: card.width
            height: headerRow.height + 2 * root.look.headerPadding
            accessibleName: root.accessibleName
            available: root.available
            focusRingRadius: Theme.mediumBorderRadius
            onActivated: root.headerTapped()

            PartlyRoundedRect {
                anchors.fill: parent
                radius: Theme.mediumBorderRadius
                roundBottom: !root.open
                color: root.look.headerColor
            }
            PartlyRoundedRect {
                anchors.fill: parent
                radius: Theme.mediumBorderRadius
                roundBottom: !root.open
                color: root.look.headerSplashColor
                opacity: header.pressed ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }

            Item {
                id: headerRow
                x: root.look.headerPadding
                y: root.look.headerPadding
                width: parent.width - 2 * root.look.headerPadding
                height: Math.max(titleLoader.height, trailingLoader.height)

                Loader {
                    id: titleLoader
                    anchors.left: parent.left
                    anchors.leftMargin: root.look.titlePadding
                    anchors.right: trailingLoader.left
                    anchors.rightMargin: root.look.titlePadding + (trailingLoader.item ? root.look.trailingHorizontalPadding : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: root.title
                }
                Loader {
                    id: trailingLoader
                    anchors.right: parent.right
                    anchors.rightMargin: item ? root.look.trailingHorizontalPadding : 0
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: root.trailing
                    rotation: root.open ? root.trailingRotation : 0
                    Behavior on rotation { NumberAnimation { duration: root.animationDuration } }
                }
            }
        }

        Item {
            id: bodyArea
            width: card.width
            height: root.open ? bodyBlock.height : 0
            clip: true
            Behavior on height {
                NumberAnimation {
                    duration: root.animationDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: root.animationCurve
                }
            }

            PartlyRoundedRect {
                id: bodyBlock
                width: parent.width
                height: contentLoader.height + root.look.contentTopPadding + root.look.contentBottomPadding
                radius: Theme.mediumBorderRadius
                roundTop: false
                color: root.look.contentBackgroundColor

                Loader {
                    id: contentLoader
                    x: root.look.contentLeftPadding
                    y: root.look.contentTopPadding
                    width: parent.width - root.look.contentLeftPadding - root.look.contentRightPadding
                    // Kept while the body is still folding away, so the closing animation has something to show.
                    active: root.open || bodyArea.height > 0
                    sourceComponent: root.content
                }
            }
        }
    }
}
