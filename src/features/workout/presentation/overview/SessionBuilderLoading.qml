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

        Column {
            width: parent.width
            spacing: 8

            ShimmerBlock {
                x: 90
                width: parent.width - 180
                height: 30
            }
            Item { width: 1; height: 36 - 8 }
            Repeater {
                model: 4
                delegate: ShimmerBlock {
                    width: parent.width
                    height: 85
                    radius: Theme.mediumBorderRadius
                }
            }
        }
    }
}
