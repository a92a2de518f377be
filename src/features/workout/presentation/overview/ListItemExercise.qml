import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// One exercise of the overview: its picture, its name and an info button (the exercise's video).
RoundedContainer {
    id: root
    property string name
    property string imageUrl

    signal infoTapped()

    radius: Theme.smallBorderRadius
    shadow: Theme.lightCardShadow
    height: 64 + 2 * 8
    accessibleName: root.name

    Item {
        width: root.width
        height: root.height

        Rectangle {
            id: picture
            x: 8
            y: 8
            width: 64
            height: 64
            radius: Theme.smallBorderRadius
            color: "white"

            CachedImage {
                anchors.centerIn: parent
                width: 55
                height: 55
                url: root.imageUrl
                fit: Image.PreserveAspectCrop
                clip: true
            }
            RoundedCorners {
                anchors.centerIn: parent
                width: 55
                height: 55
                radius: Theme.smallBorderRadius
                color: "white"
            }
        }

        InfoText {
            anchors.left: picture.right
            anchors.leftMargin: 16
            anchors.right: info.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            font: Theme.titleSmall
            color: Theme.kinuNavy
            elide: Text.ElideRight
        }

        Pressable {
            id: info
            objectName: root.objectName + "Info"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            accessibleName: "About " + root.name
            focusRingRadius: 22
            onActivated: root.infoTapped()

            TintedIcon {
                anchors.centerIn: parent
                width: 24
                height: 24
                asset: "assets/icon_info.svg"
            }
            TouchFeedback {
                anchors.fill: parent
                radius: width / 2
                pressed: info.pressed
            }
        }
    }
}
