import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// "Discrete slider": the picture of the value under the handle and a slider over the values. The picture
// changes when a drag ends, which is also when the value is chosen. The picture is 305 x 325 where there is the
// room and shrinks, keeping its proportions, where there is not, so the slider, the screen's input, stays on
// screen; only below a third of that size does the whole scroll.
Item {
    id: root
    required property DiscreteSliderInputViewModel viewModel

    InfoText {
        anchors.centerIn: parent
        visible: root.viewModel.empty
        text: "Empty Values"
        font: Theme.bodyLarge
        color: Theme.bodyColor
    }

    Flickable {
        anchors.fill: parent
        visible: !root.viewModel.empty
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width

            CachedImage {
                objectName: "discreteImage"
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property real room: root.height - gap.height - slider.height
                height: Math.max(325 / 3, Math.min(325, room, (column.width - 48) * 325 / 305))
                width: height * 305 / 325
                url: root.viewModel.image
            }

            Item { id: gap; width: 1; height: Theme.compact ? 24 : 48 }

            CustomSlider {
                id: slider
                objectName: "discreteSlider"
                accessibleName: "Score"
                x: 24
                width: parent.width - 48
                maximum: root.viewModel.maximum
                value: root.viewModel.position
                onReleased: value => root.viewModel.released(value)
            }
        }
    }
}
