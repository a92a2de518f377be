import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The prescriptions while they load: shimmering blocks where the title and its text go, then three placeholder
// rows of cards, over the footer. Nothing scrolls.
StackScaffold {
    backgroundColor: Theme.prescriptionsTint
    panelTopOffset: 230
    showFooter: true
    footerHasShadow: false

    body: Component {
        Shimmer {
            id: shimmer
            objectName: "prescriptionsLoading"
            baseColor: "#E0E0E0"
            highlightColor: "#F5F5F5"

            Column {
                width: shimmer.width
                spacing: 8

                ShimmerBlock {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 150
                    height: 36
                }
                ShimmerBlock {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 250
                    height: 16
                }
                Item { width: 1; height: 32 }
                Column {
                    x: 24
                    width: parent.width - 24
                    spacing: 24
                    Repeater {
                        model: 3
                        delegate: GridContentPlaceholder { width: parent.width }
                    }
                }
            }
        }
    }
}
