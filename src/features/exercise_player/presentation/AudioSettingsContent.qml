import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer

// The three kinds of cue of one player (`settings`: that player's switches), each switched on and off at a tap,
// and CONFIRM in the player's colour.
Column {
    id: root
    required property AudioSettingsModel settings
    property color accent: Theme.sessionBuilderText
    signal confirmed()

    spacing: 16

    Heading {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: "Audio Settings"
        font: Theme.titleLarge
        color: Theme.kinuNavy
    }
    InfoText {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(240, parent.width)
        horizontalAlignment: Text.AlignHCenter
        text: "Select the types of audio you’d like to hear during each exercise."
        font: Theme.bodyMedium
        color: Theme.bodyColor
        wrapMode: Text.WordWrap
    }
    CircleCheckboxListTile {
        objectName: "audioNameSetting"
        width: parent.width
        title: "Exercise Name"
        subtitle: "Exercise name at beginning of set"
        value: root.settings.audioName
        onChanged: root.settings.toggleAudioName()
    }
    CircleCheckboxListTile {
        objectName: "timingCuesSetting"
        width: parent.width
        title: "Timing Cues"
        subtitle: "Countdowns and half-way notifications"
        value: root.settings.timingCues
        onChanged: root.settings.toggleTimingCues()
    }
    CircleCheckboxListTile {
        objectName: "formTipsSetting"
        width: parent.width
        title: "Form Tips"
        subtitle: "Guidance on setting up each exercise "
        value: root.settings.formTips
        onChanged: root.settings.toggleFormTips()
    }
    RaisedButton {
        objectName: "confirmAudioButton"
        width: parent.width
        label: "CONFIRM"
        color: root.accent
        onActivated: root.confirmed()
    }
}
