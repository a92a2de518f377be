import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// One statistic on a white card, 8 under the card before it: a tinted icon, a title and its value, and the green
// done badge at the end. The width after the badge is shared 1 : 4 between the icon and the texts, and the texts'
// part 3 : 2 between title and value.
Item {
    id: root
    // Asset path, e.g. "assets/icon_clock.svg".
    property string asset
    property string title
    property string value

    readonly property real padding: 24
    readonly property real badgeSize: 25

    implicitWidth: 300
    implicitHeight: 8 + card.height

    RoundedContainer {
        id: card
        objectName: "cardListTileCard"
        y: 8
        width: root.width
        height: Math.max(icon.height, titleText.height, valueText.height, root.badgeSize) + 2 * root.padding
        accessibleName: root.title + " " + root.value

        Item {
            id: line
            x: root.padding
            y: root.padding
            width: card.width - 2 * root.padding
            height: card.height - 2 * root.padding

            readonly property real share: (width - root.badgeSize) / 5

            TintedIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(24, line.share)
                height: width
                asset: root.asset
                color: Theme.iconsColor
            }
            InfoText {
                id: titleText
                x: line.share
                anchors.verticalCenter: parent.verticalCenter
                width: line.share * 4 * 3 / 5
                text: root.title
                font: Theme.titleLarge
                color: Theme.kinuNavy
                wrapMode: Text.WordWrap
            }
            InfoText {
                id: valueText
                x: titleText.x + titleText.width
                anchors.verticalCenter: parent.verticalCenter
                width: line.share * 4 * 2 / 5
                text: root.value
                font: Theme.bodyMedium
                color: Theme.bodyColor
                wrapMode: Text.WordWrap
            }
            AssessmentIconStatus {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                diameter: root.badgeSize
            }
        }
    }
}
