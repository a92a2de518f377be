import QtQuick
import Kinu.Presentation
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The pre-made workouts screen ("/minis"): the placeholder while the templates load, the shared error screen when
// a request or a host category fails, the templates otherwise. Every visit loads afresh.
Item {
    id: root
    property var route

    WorkoutPregeneratedViewModel {
        id: screenModel
        objectName: "workoutPregeneratedViewModel"
    }

    AsyncScreen {
        anchors.fill: parent
        viewModel: screenModel
        loading: Component { WorkoutPregeneratedLoading {} }
        content: Component { WorkoutPregeneratedContent { viewModel: screenModel } }
    }
}
