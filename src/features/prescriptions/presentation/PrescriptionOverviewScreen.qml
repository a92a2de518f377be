import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Prescriptions

// The prescription player ("/prescription"): the exercise playing or the preview of the next one, as the player
// stands. Opening it starts the player on the picked exercise; leaving it stops the player.
Item {
    id: root
    property var route

    PrescriptionOverviewViewModel {
        id: screenModel
        objectName: "prescriptionOverviewViewModel"
    }

    // The player holds when the module's window loses focus or is hidden, and hears when it comes back.
    Connections {
        target: root.Window.window
        function onActiveChanged() { root.Window.window.active ? screenModel.controls.focusGained() : screenModel.controls.focusLost() }
        function onVisibleChanged() { if (!root.Window.window.visible) screenModel.controls.focusLost() }
    }

    AsyncScreen {
        anchors.fill: parent
        viewModel: screenModel
        content: Component {
            Loader {
                sourceComponent: screenModel.step === PrescriptionOverviewViewModel.Exercise ? exercise : preview
            }
        }
    }

    Component {
        id: exercise
        PrescribedExerciseInfoScreen { viewModel: screenModel }
    }
    Component {
        id: preview
        PrescribedExercisePreviewScreen { viewModel: screenModel }
    }
}
