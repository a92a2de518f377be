import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The list while it loads: a shimmering bar in place of the heading and five placeholder rows.
StackScaffold {
    backgroundColor: Theme.assessmentsTint
    panelTopOffset: 100
    showFooter: true
    footerHasShadow: false

    body: Component {
        Shimmer {
            id: shimmer
            baseColor: "#E0E0E0"
            highlightColor: "#F5F5F5"

            Column {
                width: shimmer.width

                ShimmerBlock {
                    x: 100
                    width: parent.width - 200
                    height: 36
                }
                Repeater {
                    model: 5
                    delegate: ListTileContentPlaceholder {
                        x: 16
                        width: parent.width - 32
                    }
                }
            }
        }
    }
}
