import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// What the prescriptions screen shows when no body segment has an exercise for the user yet.
Column {
    id: root
    objectName: "emptyPrescriptions"
    spacing: 8
    topPadding: 40

    InfoText {
        x: 40
        width: root.width - 80
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "You don\u2019t have any prescriptions\u2026 yet!"
        font: Theme.titleLarge
        color: Theme.kinuNavy
    }
    InfoText {
        x: 40
        width: root.width - 80
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Complete your assessments to get exercises prescribed for you."
        font: Theme.bodyMedium
        color: Theme.bodyColor
    }
}
