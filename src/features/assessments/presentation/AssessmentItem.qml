import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// One assessment in the list: a beige card with its thumbnail (2 parts of the width), its label and description
// (3 parts) and, when done, the done mark (1 part). The whole card takes the tap.
RoundedContainer {
    id: root
    property string label
    property string description
    property string thumbnail
    property bool done: false

    readonly property real padding: 12
    readonly property real gap: 12
    readonly property real part: (width - 2 * padding - 2 * gap) / 6

    color: Theme.kinuBeige
    radius: Theme.mediumBorderRadius
    shadow: Theme.cardShadow
    tapEnabled: true
    accessibleName: label
    // The done mark is a picture; a screen reader says it.
    accessibleDescription: done ? "Done. " + description : description
    // Taller where its texts need more lines (large type, a narrow phone): they wrap, never cut.
    implicitHeight: Math.max(68, texts.height) + 2 * padding

    Item {
        width: root.width
        height: root.height

        // The thumbnail on a white card, cropped to fill, with small rounded corners.
        Item {
            id: picture
            x: root.padding
            anchors.verticalCenter: parent.verticalCenter
            width: 2 * root.part
            height: 68

            DropShadowBox {
                anchors.fill: parent
                anchors.margins: -extent
                radius: Theme.smallBorderRadius
                shadow: Theme.cardShadow
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.smallBorderRadius
                color: "white"
            }
            CachedImage {
                anchors.fill: parent
                url: root.thumbnail
                fit: Image.PreserveAspectCrop
                clip: true
            }
            RoundedCorners {
                anchors.fill: parent
                radius: Theme.smallBorderRadius
                color: Theme.kinuBeige
            }
        }

        Column {
            id: texts
            anchors.left: picture.right
            anchors.leftMargin: root.gap
            anchors.verticalCenter: parent.verticalCenter
            width: 3 * root.part
            spacing: 4

            InfoText {
                width: parent.width
                text: root.label
                font: Theme.titleSmall
                color: Theme.kinuNavy
                wrapMode: Text.WordWrap
            }
            InfoText {
                width: parent.width
                text: root.description
                font: Theme.bodyMedium
                color: Theme.bodyColor
                wrapMode: Text.WordWrap
            }
        }

        Item {
            anchors.right: parent.right
            anchors.rightMargin: root.padding
            anchors.verticalCenter: parent.verticalCenter
            width: root.part
            height: 25

            AssessmentIconStatus {
                objectName: "doneMark"
                anchors.centerIn: parent
                visible: root.done
                diameter: 25
            }
        }
    }
}
