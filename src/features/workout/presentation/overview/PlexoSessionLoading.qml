import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// "building your session" while the workout is generated; on failure the fixed message and "GO BACK". Once the
// workout is there the view model has the overview take this screen's place.
Rectangle {
    id: root
    property var route
    color: "white"

    SessionLoadingViewModel {
        id: screenModel
        objectName: "sessionLoadingViewModel"
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -footer.height / 2
        width: parent.width - 48
        spacing: 16
        visible: screenModel.status === ScreenViewModel.Loading

        ShadowedText {
            width: parent.width
            heading: true
            text: "building your session"
            font: Theme.displayLarge
            color: Theme.kinuNavy
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        CircularSpinner {
            objectName: "buildingSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 100
            strokeWidth: 20
            color: Theme.kinuNavy
        }
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -footer.height / 2
        width: parent.width - 48
        spacing: 16
        visible: screenModel.status === ScreenViewModel.Error

        Heading {
            objectName: "loadingFailure"
            width: parent.width
            text: screenModel.errorMessage
            font: Theme.bodyLarge
            color: Theme.bodyColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        RaisedButton {
            objectName: "goBackButton"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "GO BACK"
            color: Theme.kinuNavy
            onActivated: screenModel.goBack()
        }
    }

    PoweredByBottom {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60
        hasShadow: false
        backgroundColor: "white"
    }
}
