import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The workout session: the phase title, the preview, the exercise or the completion, as the session stands, with
// the leave and audio settings dialogs over the exercise. Opening it starts the session; leaving it ends it.
Item {
    id: root
    property var route

    WorkoutSessionViewModel {
        id: screenModel
        objectName: "workoutSessionViewModel"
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
                sourceComponent: [phase, comingUp, exercise, complete][screenModel.step]
            }
        }
    }

    Component {
        id: phase
        WorkoutSessionShowPhaseScreen { viewModel: screenModel }
    }
    Component {
        id: comingUp
        WorkoutSessionComingUpScreen { viewModel: screenModel }
    }
    Component {
        id: exercise
        WorkoutSessionShowExerciseScreen { viewModel: screenModel }
    }
    Component {
        id: complete
        WorkoutSessionCompleteScreen { viewModel: screenModel }
    }
}
