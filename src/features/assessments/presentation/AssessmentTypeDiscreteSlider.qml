import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// "Discrete slider": the picture of the value under the handle and a slider over the values. The picture
// changes when a drag ends, which is also when the value is chosen.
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
                width: 305
                height: 325
                url: root.viewModel.image
            }

            Item { width: 1; height: 48 }

            CustomSlider {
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
