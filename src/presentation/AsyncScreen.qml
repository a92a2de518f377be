import QtQuick
import Kinu.CommonWidgets
import Kinu.Presentation

// One screen of a view model that loads: `loading` while it loads, the shared error screen (or `error`) when it
// fails, `content` once its data is in.
Item {
    id: root
    required property ScreenViewModel viewModel
    property Component loading
    property Component content
    property Component error: defaultError

    Loader {
        anchors.fill: parent
        sourceComponent: root.viewModel.status === ScreenViewModel.Data ? root.content
                       : root.viewModel.status === ScreenViewModel.Error ? root.error
                       : root.loading
    }

    Component {
        id: defaultError
        ErrorScreen { error: root.viewModel.errorMessage }
    }
}
