import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The preview of one assessment: the assessment the user takes with its video and instruction lines, and the
// way on to scoring. The id comes from the page's route.
Item {
    id: root
    property var route

    AssessmentPreviewViewModel {
        id: screenModel
        objectName: "assessmentPreviewViewModel"
        pageKey: root.route ? root.route.key : 0
    }

    AsyncScreen {
        anchors.fill: parent
        viewModel: screenModel
        loading: Component { AssessmentPreviewLoading {} }
        content: Component {
            AssessmentPreviewContent {
                label: screenModel.label
                video: screenModel.video
                cues: screenModel.cues
                onInputScore: screenModel.inputScore()
            }
        }
    }
}
