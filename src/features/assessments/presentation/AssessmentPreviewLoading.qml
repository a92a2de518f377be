import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The preview while it loads: shimmering shapes of the name card, the video, five instruction lines and the
// button. It does not scroll.
StackScaffold {
    backgroundColor: Theme.assessmentsTint
    panelTopOffset: 80
    showFooter: false

    body: Component {
        Shimmer {
            id: shimmer
            baseColor: "#E0E0E0"
            highlightColor: "#F5F5F5"

            Column {
                width: shimmer.width
                spacing: 24

                ShimmerBlock {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 225
                    height: 75
                    radius: 20
                }
                ShimmerBlock {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Theme.fittedWidth(300, shimmer.width, 24)
                    height: width
                    radius: 10
                }
                Column {
                    x: 36
                    width: parent.width - 72
                    spacing: 8

                    Repeater {
                        model: 5
                        delegate: Row {
                            spacing: 24
                            ShimmerBlock {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 25
                                height: 25
                                radius: 12.5
                            }
                            ShimmerBlock {
                                width: Math.min(250, shimmer.width - 72 - 25 - 24)
                                height: 30
                                radius: 10
                            }
                        }
                    }
                }
            }

            ShimmerBlock {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 36
                width: Theme.fittedWidth(300, shimmer.width, 24)
                height: 50
                radius: 50
            }
        }
    }
}
