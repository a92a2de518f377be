import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer

// A player's audio settings over the exercise: three switches that apply at once, and CONFIRM. Close and CONFIRM
// resume what opening the dialog paused; a tap beside the panel only closes it.
SessionDialogPanel {
    id: root
    required property PlayerControls controls
    property color accent: Theme.sessionBuilderText

    title: "Audio Settings"

    onCloseTapped: root.controls.closeAudioSettings()
    onOutsideTapped: root.controls.dismissAudioSettings()

    AudioSettingsContent {
        width: parent.width
        settings: root.controls.audioSettings
        accent: root.accent
        onConfirmed: root.controls.confirmAudioSettings()
    }
}
