import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The health score while it loads: the screen's frame with a shimmering title, score card, heading and four
// segment cards.
StackScaffold {
    backgroundColor: Theme.kinuNavyTint
    panelTopOffset: 200

    body: Component {
        Shimmer {
            id: shimmer
            baseColor: "#E0E0E0"
            highlightColor: "#F5F5F5"

            Column {
                width: shimmer.width
                spacing: 16

                TitlePlaceholder {
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                ShimmerBlock {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 275
                    height: 245
                    radius: 10
                }
                ShimmerBlock {
                    x: 24
                    width: 200
                    height: 24
                }
                Repeater {
                    model: 4
                    delegate: ShimmerBlock {
                        x: 24
                        width: 110
                        height: 50
                        radius: 10
                    }
                }
            }
        }
    }
}
