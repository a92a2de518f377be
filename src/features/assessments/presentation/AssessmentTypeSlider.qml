import QtQuick
import QtMultimedia
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// "Video-Slider": the assessment's video, never played, scrubbed by a slider; letting go chooses the position
// as a fraction of the video. The input owns its player, streamed from the network, for as long as it lives.
// Without a video, or when the video cannot be opened, the empty video stands in for video and slider: no value
// can be chosen then.
Item {
    id: root
    required property VideoSliderInputViewModel viewModel

    SliderVideoPlayer {
        id: player
        url: root.viewModel.video
        videoOutput: output
        onInitialized: durationMs => root.viewModel.playerInitialized(durationMs)
        onDurationReported: durationMs => root.viewModel.playerDurationChanged(durationMs)
        onFailed: root.viewModel.playerFailed()
        onPositionReported: positionMs => root.viewModel.playerPositionChanged(positionMs)
    }

    Connections {
        target: root.viewModel
        function onSeekRequested(positionMs) { player.seekTo(positionMs) }
    }

    Loader {
        objectName: "emptySliderVideo"
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        height: 250
        active: !root.viewModel.hasVideo || root.viewModel.failed
        sourceComponent: EmptyVideo {}
    }

    CircularSpinner {
        anchors.centerIn: parent
        visible: root.viewModel.hasVideo && !root.viewModel.ready && !root.viewModel.failed
    }

    Flickable {
        anchors.fill: parent
        visible: root.viewModel.ready
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 24
            width: parent.width - 48
            spacing: 30

            // The picture at its own proportions in a 325-high box.
            VideoOutput {
                id: output
                width: parent.width
                height: 325
                fillMode: VideoOutput.PreserveAspectFit
            }

            CustomSlider {
                objectName: "videoSlider"
                accessibleName: "Video position"
                width: parent.width
                maximum: root.viewModel.maximum
                value: root.viewModel.position
                onMoved: value => root.viewModel.moved(value)
                onReleased: value => root.viewModel.released(value)
            }
        }
    }
}
