import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Workout

// The audio settings over the exercise: three switches that apply at once, and CONFIRM. Close resumes the exercise
// when it was running before; a tap beside the panel only closes it.
SessionDialogPanel {
    id: root
    required property WorkoutSessionViewModel viewModel

    title: "Audio Settings"

    onCloseTapped: root.viewModel.closeAudioSettings()
    onOutsideTapped: root.viewModel.dismissAudioSettings()

    AudioSettingsContent {
        width: parent.width
        onConfirmed: root.viewModel.confirmAudioSettings()
    }
}
