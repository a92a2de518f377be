import QtQuick
import Kinu.Presentation
import Kinu.Features.Workout

// The three cue switches of the prescription player, apart from the workout session's, and CONFIRM.
AudioSettingsContent {
    player: AudioSettingsModel.Prescriptions
    accent: Theme.prescriptions
}
