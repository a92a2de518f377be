import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The loaded list: the heading, the completion line and one card per assessment, scrolling together in the
// common frame; the footer casts its shadow only over a long list.
StackScaffold {
    id: root
    // One row per assessment, with the roles label, description, thumbnail and done.
    property ListModelBase rows
    property string completionText
    property bool footerShadow: false

    signal rowTapped(int index)

    backgroundColor: Theme.assessmentsTint
    panelTopOffset: 200
    showFooter: true
    footerHasShadow: root.footerShadow

    body: Component {
        Flickable {
            id: scroller
            objectName: "assessmentsScroller"
            contentHeight: content.height + 24
            // Scrolls (with overscroll) even when the list is shorter than the screen.
            flickableDirection: Flickable.VerticalFlick
            clip: true

            Column {
                id: content
                // The column's width in an expanded window, centred.
                width: Math.min(scroller.width, Theme.maxContentWidth)
                x: (scroller.width - width) / 2

                ShadowedText {
                    heading: true
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Assessments"
                    font: Theme.headlineLarge
                    color: Theme.assessments
                }

                Item { width: 1; height: 8 }

                InfoText {
                    objectName: "completionLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.completionText
                    font: Theme.bodyLarge
                    color: Theme.bodyColor
                }

                Item { width: 1; height: 24 }

                Column {
                    x: 16
                    width: content.width - 32
                    spacing: 12

                    Repeater {
                        model: root.rows
                        delegate: AssessmentItem {
                            required property int index
                            required label
                            required description
                            required thumbnail
                            required done
                            objectName: "assessmentRow" + index
                            width: parent.width
                            onTapped: root.rowTapped(index)
                        }
                    }
                }
            }
        }
    }
}
