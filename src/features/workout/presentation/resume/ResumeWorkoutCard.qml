import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Workout

// The offer to go on with an unfinished workout, on top of a start page: a card like the page's own entries, with
// "Resume your workout", the workout's name and the time the rest of it takes. A tap opens the session paused
// where it stopped; the small close control drops it. It takes no room while there is nothing to offer, and the
// card is only made when there is (most starts have nothing to offer: they pay for no card).
Item {
    id: root
    // The room left under the card while it shows.
    property real bottomGap: 16

    implicitHeight: resume.shown && cardLoader.item ? cardLoader.item.height + bottomGap : 0
    visible: resume.shown

    ResumeWorkoutViewModel {
        id: resume
        objectName: "resumeWorkoutViewModel"
    }

    // The loader sets its card's width: the card sits within the page's margins.
    Loader {
        id: cardLoader
        x: 16
        width: root.width - 32
        active: resume.shown
        sourceComponent: cardComponent
    }

    Component {
        id: cardComponent
        RoundedContainer {
            id: card
            objectName: "resumeWorkoutCard"
            height: Math.max(96, texts.implicitHeight + 32)
            shadow: Theme.lightCardShadow
            tapEnabled: true
            feedbackColor: Theme.withOpacity(Theme.sessionBuilder, 0.25)
            accessibleName: "Resume your workout"
            accessibleDescription: resume.workoutName + ", " + resume.timeLeftText
            onTapped: resume.resume()

            Item {
                width: card.width
                height: card.height

                Item {
                    id: leading
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 52
                    height: 52
                    DropShadowBox {
                        anchors.fill: parent
                        anchors.margins: -extent
                        radius: 26
                        shadow: Theme.lightCardShadow
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 26
                        color: Theme.sessionBuilder
                    }
                    TintedIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        asset: "assets/play_icon.svg"
                        color: "white"
                    }
                }
                Column {
                    id: texts
                    anchors.left: leading.right
                    anchors.leftMargin: 16
                    anchors.right: discardButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    InfoText {
                        objectName: "resumeWorkoutTitle"
                        width: parent.width
                        text: "Resume your workout"
                        font: Theme.headlineSmall
                        color: Theme.kinuNavy
                        wrapMode: Text.WordWrap
                    }
                    InfoText {
                        objectName: "resumeWorkoutName"
                        width: parent.width
                        text: resume.workoutName
                        font: Theme.bodyMedium
                        color: Theme.bodyColor
                        wrapMode: Text.WordWrap
                    }
                    InfoText {
                        objectName: "resumeWorkoutTimeLeft"
                        width: parent.width
                        text: resume.timeLeftText
                        font: Theme.labelSmall
                        color: Theme.sessionBuilderText
                        wrapMode: Text.WordWrap
                    }
                }
                CircleIconButton {
                    id: discardButton
                    objectName: "resumeWorkoutDiscard"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.top: parent.top
                    anchors.topMargin: 8
                    diameter: 28
                    iconSource: "assets/icon_close.svg"
                    accessibleName: "Discard the unfinished workout"
                    onTapped: resume.discard()
                }
            }
        }
    }
}
