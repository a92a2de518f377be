import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The assessments list screen: the placeholder while the list loads, the shared error screen when it fails,
// the list with its done marks otherwise. A reload after a submission keeps the rows until the new list is in.
Item {
    id: root
    property var route

    AssessmentsListViewModel {
        id: screenModel
        objectName: "assessmentsListViewModel"
    }

    AsyncScreen {
        anchors.fill: parent
        viewModel: screenModel
        loading: Component { AssessmentsLoadingList {} }
        content: Component {
            AssessmentsList {
                rows: screenModel.rows
                completionText: screenModel.completionText
                footerShadow: screenModel.footerShadow
                onRowTapped: index => screenModel.open(index)
            }
        }
    }
}
