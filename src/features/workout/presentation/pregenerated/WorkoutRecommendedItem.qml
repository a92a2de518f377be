import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// One recommended workout: a card holding its picture (72 x 72, cropped, rounded; the empty picture without
// one) and, beside it, its name with its length at the far end of the line and, under them, its description. The
// name and the description wrap to the lines they need (a narrow phone, large type). The whole card takes the tap.
//
// It takes its template from the roles of the row it is the delegate of, so it always shows and starts the
// template of its own place in the list.
RoundedContainer {
    id: root
    required property string name
    required property string linkToImage
    required property string description
    required property string durationText

    readonly property real padding: 16

    tapEnabled: true
    accessibleName: root.name
    // Its length first, then what it is.
    accessibleDescription: root.durationText + ", " + root.description
    implicitHeight: Math.max(picture.height, details.height) + 2 * padding

    Item {
        width: root.width
        height: root.height

        CachedImage {
            id: picture
            x: root.padding
            y: root.padding
            width: 72
            height: 72
            url: root.linkToImage
            radius: Theme.smallBorderRadius
        }

        Column {
            id: details
            anchors.left: picture.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: root.padding
            y: root.padding
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(title.height, duration.height)

                InfoText {
                    id: title
                    width: Math.min(implicitWidth, 180, parent.width - duration.width - 8)
                    text: root.name
                    font: Theme.titleSmall
                    color: Theme.kinuNavy
                    wrapMode: Text.WordWrap
                }
                InfoText {
                    id: duration
                    objectName: "durationText"
                    anchors.right: parent.right
                    anchors.baseline: title.baseline
                    text: root.durationText
                    font: Theme.labelSmall
                    color: Theme.sessionBuilderText
                }
            }

            InfoText {
                width: Math.min(implicitWidth, 200, parent.width)
                text: root.description
                font: Theme.bodyMedium
                color: Theme.bodyColor
                wrapMode: Text.WordWrap
            }
        }
    }
}
