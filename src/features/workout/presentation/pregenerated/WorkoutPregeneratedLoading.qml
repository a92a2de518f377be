import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The pre-made workouts while they load: a shimmering bar in place of the title and six placeholder tiles in two
// columns, over the footer.
StackScaffold {
    backgroundColor: Theme.sessionBuilderTint
    panelTopOffset: 200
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

                Item { width: 1; height: 40 }

                Grid {
                    id: tiles
                    x: 24
                    width: parent.width - 48
                    columns: 2
                    rowSpacing: 24
                    columnSpacing: 8

                    Repeater {
                        model: 6
                        delegate: Item {
                            width: (tiles.width - tiles.columnSpacing) / 2
                            height: 180

                            ShimmerBlock {
                                width: parent.width
                                height: parent.height - 8 - 8
                                radius: Theme.mediumBorderRadius
                            }
                            ShimmerBlock {
                                y: parent.height - 8
                                width: 80
                                height: 8
                            }
                        }
                    }
                }
            }
        }
    }
}
