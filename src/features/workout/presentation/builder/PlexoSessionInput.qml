import QtQuick
import Kinu.Presentation
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The session builder: the placeholder while the offers load, the shared error screen when they fail, the four
// questions and "BUILD SESSION" otherwise.
Item {
    id: root
    property var route

    SessionBuilderViewModel {
        id: screenModel
        objectName: "sessionBuilderViewModel"
    }

    AsyncScreen {
        anchors.fill: parent
        viewModel: screenModel
        loading: Component { SessionBuilderLoading {} }
        content: Component { SessionBuilderInput { viewModel: screenModel } }
    }
}
