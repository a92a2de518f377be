import QtQuick
import Kinu.CommonWidgets
import QtMultimedia

// The looping, muted video of a URL, shared with every other widget showing the same URL. Placing it on screen
// starts the player; a spinner shows while it loads, EmptyVideo when it cannot be loaded.
Item {
    id: root
    property string videoUrl

    implicitWidth: parent ? parent.width : 0
    implicitHeight: 375

    CachedVideoPlayerViewModel {
        id: viewModel
        url: root.videoUrl
        videoOutput: output
    }

    // The picture keeps its own proportions, centred in the box.
    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
        visible: viewModel.status === CachedVideoPlayerViewModel.Ready
    }

    Loader {
        anchors.centerIn: parent
        active: viewModel.status === CachedVideoPlayerViewModel.Loading
        sourceComponent: CircularSpinner {}
    }

    Loader {
        anchors.fill: parent
        active: viewModel.status === CachedVideoPlayerViewModel.Failed
        sourceComponent: EmptyVideo {}
    }
}
