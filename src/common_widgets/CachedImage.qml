import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A network picture through the media cache, in a box of the given size. Without a URL it shows EmptyImage
// and asks for nothing; while loading, a spinner; when the picture cannot be had, an error mark.
Item {
    id: root
    property string url
    property int fit: Image.PreserveAspectFit
    // Above 0: the picture covers the box (cropped to fill, whatever `fit` says) with its corners rounded by this
    // radius, over whatever lies behind it.
    property real radius: 0

    implicitWidth: 100
    implicitHeight: 100

    // A picture that covers its box (rounded or cropped) is cut and scaled to the box by the image provider, so it
    // is decoded at the size it is shown.
    readonly property bool covers: root.radius > 0 || root.fit === Image.PreserveAspectCrop
    // The box is known once the component is complete (anchors apply then): asking before that would decode the
    // picture once for the implicit size and again for the real one.
    property bool laidOut: false
    Component.onCompleted: laidOut = true

    Image {
        id: picture
        anchors.fill: parent
        asynchronous: true
        // A covering picture already has the box's proportions.
        fillMode: root.covers ? Image.Stretch : root.fit
        source: !root.laidOut ? ""
              : root.covers ? CachedImageSource.roundedSourceFor(root.url, root.width, root.height, root.radius)
              : CachedImageSource.sourceFor(root.url)
        visible: status === Image.Ready
    }

    Loader {
        anchors.fill: parent
        active: CachedImageSource.sourceFor(root.url).toString() === ""
        sourceComponent: EmptyImage {
            radius: root.radius > 0 ? root.radius : Theme.smallBorderRadius
        }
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
