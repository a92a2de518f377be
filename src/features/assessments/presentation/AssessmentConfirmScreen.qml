import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// The screen of "/assessment-confirm-screen": the question and directions of the assessment taken now, its
// answer input, "Confirm", and the dialogs that follow a confirmation. The dialogs are items of this page, so
// they go with it when it is popped or replaced.
Item {
    id: root
    property var route

    AssessmentConfirmViewModel {
        id: confirmModel
        objectName: "assessmentConfirmViewModel"
        pageKey: root.route ? root.route.key : 0
        questionHighlight: Theme.assessments
    }

    Loader {
        anchors.fill: parent
        active: confirmModel.status === AssessmentConfirmViewModel.Error
        sourceComponent: ErrorScreen { error: confirmModel.errorMessage }
    }

    Item {
        id: page
        anchors.fill: parent
        visible: confirmModel.status === AssessmentConfirmViewModel.Data
        // A dialog shuts the page behind it off, for taps and for screen readers alike.
        enabled: confirmModel.dialogs.shown === ConfirmDialogsViewModel.NoDialog

        Rectangle {
            anchors.fill: parent
            color: Theme.assessmentsTint
        }
        // Higher in a compact window, leaving the answer input the room.
        PartlyRoundedRect {
            y: Theme.compact ? 36 : 80
            width: parent.width
            height: parent.height - y
            radius: 20
            roundBottom: false
            color: "white"
        }

        Item {
            id: header
            x: 24
            y: Theme.compact ? 12 : 56
            width: parent.width - 48
            height: 35

            CustomBackButton {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
            }

            // The tab with the assessment's name, joined to the panel below it.
            PartlyRoundedRect {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(tabText.implicitWidth + 32, parent.width - 2 * 35 - 16)
                height: parent.height
                radius: 10
                roundBottom: false
                color: "white"

                Heading {
                    id: tabText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 32)
                    elide: Text.ElideRight
                    text: confirmModel.label
                    font.family: Theme.labelSmall.family
                    font.pixelSize: Theme.labelSmall.pixelSize
                    font.weight: Theme.labelSmall.weight
                    font.letterSpacing: Theme.labelSmall.letterSpacing
                    font.capitalization: Font.AllUppercase
                    color: Theme.assessments
                }
            }

            Item {
                anchors.right: parent.right
                width: 35
                height: 35
            }
        }

        Column {
            id: texts
            anchors.top: header.bottom
            anchors.topMargin: Theme.compact ? 12 : 24
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Theme.maxContentWidth) - 48
            spacing: 8

            InfoText {
                objectName: "questionLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                text: confirmModel.questionMarkup
                font: Theme.headlineMedium
                color: Theme.displayColor
            }
            InfoText {
                objectName: "directions"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: confirmModel.directions
                font: Theme.bodyLarge
                color: Theme.bodyColor
            }
        }

        // The answer input for the assessment's type. It spans the screen (its column) and keeps the 24 margins itself, so
        // the shadows of its cards are not cut off where it clips its scrolling content.
        Loader {
            id: input
            anchors.top: texts.bottom
            anchors.topMargin: 16
            anchors.bottom: confirmButton.top
            anchors.bottomMargin: 16
            // The column's width in an expanded window.
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Theme.maxContentWidth)
            active: confirmModel.status === AssessmentConfirmViewModel.Data
            sourceComponent: {
                switch (confirmModel.inputKind) {
                case AnswerInput.DropDown: return dropDown
                case AnswerInput.VideoSlider: return videoSlider
                case AnswerInput.MultipleChoice: return multipleChoice
                case AnswerInput.DiscreteSlider: return discreteSlider
                }
                return undefinedType
            }
        }

        PrimaryButton {
            id: confirmButton
            objectName: "confirmButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            label: "Confirm"
            available: confirmModel.confirmEnabled || confirmModel.confirmBusy
            busy: confirmModel.confirmBusy
            onActivated: confirmModel.confirm()
        }
    }

    Component {
        id: dropDown
        AssessmentTypeDropDown { viewModel: confirmModel.dropDown }
    }
    Component {
        id: videoSlider
        AssessmentTypeSlider { viewModel: confirmModel.videoSlider }
    }
    Component {
        id: multipleChoice
        AssessmentTypeMultipleChoice {
            viewModel: confirmModel.multipleChoice
            video: confirmModel.video
        }
    }
    Component {
        id: discreteSlider
        AssessmentTypeDiscreteSlider { viewModel: confirmModel.discreteSlider }
    }
    Component {
        id: undefinedType
        Item {
            InfoText {
                anchors.centerIn: parent
                text: "Assessment type not defined"
                font: Theme.bodyLarge
                color: Theme.bodyColor
            }
        }
    }

    AssessmentCompleteDialog {
        objectName: "assessmentCompleteDialog"
        anchors.fill: parent
        z: 10
        visible: confirmModel.dialogs.shown === ConfirmDialogsViewModel.SidesDialog
                 || confirmModel.dialogs.shown === ConfirmDialogsViewModel.CompletionDialog
        title: confirmModel.dialogs.title
        statusLine: confirmModel.dialogs.statusLine
        hasPrimary: confirmModel.dialogs.hasPrimary
        primaryLabel: confirmModel.dialogs.primaryLabel
        secondaryLabel: confirmModel.dialogs.secondaryLabel
        video: confirmModel.dialogs.video
        onPrimary: confirmModel.dialogs.primary()
        onSecondary: confirmModel.dialogs.secondary()
    }

    AssessmentErrorDialog {
        objectName: "assessmentErrorDialog"
        anchors.fill: parent
        z: 10
        visible: confirmModel.dialogs.shown === ConfirmDialogsViewModel.ErrorDialog
        message: confirmModel.dialogs.message
        onClosed: confirmModel.dialogs.closeError()
    }
}
