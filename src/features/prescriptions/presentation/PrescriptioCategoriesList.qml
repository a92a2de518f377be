import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Prescriptions

// The loaded prescriptions under their title, scrolling together: nothing yet, or each body segment's name in
// capitals above a row of its exercises that scrolls sideways. A tap on an exercise opens the player on it.
StackScaffold {
    id: root
    required property PrescriptionCategoriesViewModel viewModel

    backgroundColor: Theme.prescriptionsTint
    panelTopOffset: 230
    showFooter: true
    footerHasShadow: root.viewModel.footerHasShadow

    body: Component {
        Flickable {
            id: scroller
            objectName: "prescriptionsScroller"
            contentHeight: content.height + 24
            // Scrolls (with overscroll) even when the list is shorter than the screen.
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true

            Column {
                id: content
                // The column's width in an expanded window, centred.
                width: Math.min(scroller.width, Theme.maxContentWidth)
                x: (scroller.width - width) / 2

                ShadowedText {
                    heading: true
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Prescriptions"
                    font: Theme.headlineLarge
                    color: Theme.prescriptionsText
                }
                Item { width: 1; height: 8 }
                InfoText {
                    objectName: "prescriptionsIntro"
                    x: 40
                    width: content.width - 80
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "Assessment-driven exercises curated for you. Try each one for a minute, or more!"
                    font: Theme.bodyMedium
                    color: Theme.bodyColor
                }
                Item { width: 1; height: 40 }

                Loader {
                    width: content.width
                    active: root.viewModel.empty
                    visible: active
                    sourceComponent: EmptyPrescriptions {}
                }

                Column {
                    id: sections
                    width: content.width
                    spacing: 24

                    Repeater {
                        model: root.viewModel.segments
                        delegate: Column {
                            id: segment
                            required property int index
                            required property int bodySegmentId
                            required property string heading
                            required property var exercises
                            objectName: "segment" + index
                            width: sections.width
                            spacing: 16

                            Heading {
                                x: 24
                                text: segment.heading
                                font: Theme.labelSmall
                                color: Theme.bodyColor
                            }

                            Flickable {
                                objectName: "segmentRow" + segment.index
                                width: parent.width
                                height: row.height
                                contentWidth: row.width + 48
                                flickableDirection: Flickable.HorizontalFlick
                                clip: true

                                Row {
                                    id: row
                                    x: 24
                                    spacing: 8

                                    Repeater {
                                        model: segment.exercises
                                        delegate: ExerciseItem {
                                            id: item
                                            required property int index
                                            required exerciseId
                                            required name
                                            required exerciseImage
                                            objectName: "segment" + segment.index + "Exercise" + index
                                            // Said with the segment it sits under: the same exercise is found under several.
                                            accessibleDescription: segment.heading
                                            onTapped: root.viewModel.openExercise(segment.bodySegmentId, item.exerciseId)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
