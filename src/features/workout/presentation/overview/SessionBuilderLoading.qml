import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The session builder while its offers load: a shimmering title and four question blocks.
Item {
    SessionBuilderBackground {
        anchors.fill: parent
    }

    Shimmer {
        x: 16
        y: 48
        width: parent.width - 32
        height: parent.height - y
        baseColor: "#E0E0E0"
        highlightColor: "#F5F5F5"

        // The title, 36 above the blocks, which stand 8 apart.
        Column {
            width: parent.width

            ShimmerBlock {
                objectName: "loadingTitle"
                x: 90
                width: parent.width - 180
                height: 30
            }
            Item { width: 1; height: 36 }
            Column {
                width: parent.width
                spacing: 8
                Repeater {
                    model: 4
                    delegate: ShimmerBlock {
                        required property int index
                        objectName: "loadingBlock" + index
                        width: parent.width
                        height: 85
                        radius: Theme.mediumBorderRadius
                    }
                }
            }
        }
    }
}
