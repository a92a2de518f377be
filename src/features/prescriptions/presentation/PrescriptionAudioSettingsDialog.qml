import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Workout
import Kinu.Features.Prescriptions

// The prescriptions' audio settings over the exercise: close resumes the exercise when it was running before; a
// tap beside the panel only closes it.
SessionDialogPanel {
    id: root
    required property PrescriptionOverviewViewModel viewModel

    title: "Audio Settings"

    onCloseTapped: root.viewModel.closeAudioSettings()
    onOutsideTapped: root.viewModel.dismissAudioSettings()

    PrescriptionAudioSettingsContent {
        width: parent.width
        onConfirmed: root.viewModel.confirmAudioSettings()
    }
}
