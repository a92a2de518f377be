import QtQuick
import Kinu.Presentation
import Kinu.Features.HealthScore

// The health score screen: the placeholder while score and flags load, the shared error screen when either
// fails, the ring and the body segments otherwise.
Item {
    id: root
    property var route

    HealthScoreViewModel {
        id: screenModel
        objectName: "healthScoreViewModel"
    }

    AsyncScreen {
        anchors.fill: parent
        viewModel: screenModel
        loading: Component { HealthScoreScreenLoading {} }
        content: Component { HealthScoreScreenContent { viewModel: screenModel } }
    }
}
