import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Prescriptions

// The prescriptions screen ("/prescriptions"): the placeholder while they load, the shared error screen when the
// load fails, the exercises by body segment otherwise. Every visit loads afresh.
Item {
    id: root
    property var route

    PrescriptionCategoriesViewModel {
        id: screenModel
        objectName: "prescriptionCategoriesViewModel"
    }

    AsyncScreen {
        anchors.fill: parent
        viewModel: screenModel
        loading: Component { PrescriptionCategoriesLoading {} }
        content: Component { PrescriptioCategoriesList { viewModel: screenModel } }
    }
}
