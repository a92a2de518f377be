import QtQuick
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The screen of "/assessments": the placeholder while the list loads, the shared error screen when it fails,
// the list with its done marks otherwise. A reload after a submission keeps the rows until the new list is in.
Item {
    id: root
    property var route

    AssessmentsListViewModel {
        id: viewModel
        objectName: "assessmentsListViewModel"
    }

    Loader {
        anchors.fill: parent
        sourceComponent: viewModel.status === AssessmentsListViewModel.Data ? listView
                       : viewModel.status === AssessmentsListViewModel.Error ? errorView
                       : loadingView
    }

    Component {
        id: loadingView
        AssessmentsLoadingList {}
    }
    Component {
        id: errorView
        ErrorScreen { error: viewModel.errorMessage }
    }
    Component {
        id: listView
        AssessmentsList {
            rows: viewModel.rows
            completionText: viewModel.completionText
            footerShadow: viewModel.footerShadow
            onRowTapped: index => viewModel.open(index)
        }
    }
}
