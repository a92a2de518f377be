import QtQuick
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The screen of "/assessment/<id>": the assessment the user takes with its video and instruction lines, and the
// way on to scoring. The id comes from the route.
Item {
    id: root
    property var route

    AssessmentPreviewViewModel {
        id: viewModel
        objectName: "assessmentPreviewViewModel"
        assessmentId: root.route && root.route.params ? root.route.params.assessmentId : 0
    }

    Loader {
        anchors.fill: parent
        sourceComponent: viewModel.status === AssessmentPreviewViewModel.Data ? contentView
                       : viewModel.status === AssessmentPreviewViewModel.Error ? errorView
                       : loadingView
    }

    Component {
        id: loadingView
        AssessmentPreviewLoading {}
    }
    Component {
        id: errorView
        ErrorScreen { error: viewModel.errorMessage }
    }
    Component {
        id: contentView
        AssessmentPreviewContent {
            label: viewModel.label
            video: viewModel.video
            cues: viewModel.cues
            onInputScore: viewModel.inputScore()
        }
    }
}
