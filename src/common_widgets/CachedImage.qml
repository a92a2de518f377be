import QtQuick
import Kinu.CommonWidgets

// A network picture through the media cache, in a box of the given size. Without a URL it shows EmptyImage
// and asks for nothing; while loading, a spinner; when the picture cannot be had, an error mark.
Item {
    id: root
    property string url
    property int fit: Image.PreserveAspectFit

    implicitWidth: 100
    implicitHeight: 100

    Image {
        id: picture
        anchors.fill: parent
        asynchronous: true
        fillMode: root.fit
        source: CachedImageSource.sourceFor(root.url)
        visible: status === Image.Ready
    }

    Loader {
        anchors.fill: parent
        active: picture.source.toString() === ""
        sourceComponent: EmptyImage {}
    }

    Loader {
        anchors.centerIn: parent
        active: picture.status === Image.Loading
        sourceComponent: CircularSpinner {}
    }

    // The error mark: a dark disc with an exclamation mark.
    Loader {
        anchors.centerIn: parent
        active: picture.status === Image.Error
        sourceComponent: Rectangle {
            objectName: "cachedImageError"
            width: 24
            height: 24
            radius: 12
            color: "#DD000000"

            Text {
                anchors.centerIn: parent
                text: "!"
                color: "white"
                font.pixelSize: 16
                font.bold: true
            }
        }
    }
}
