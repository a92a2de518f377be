import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// One prescribed exercise in its segment's row: its picture cropped into a 150 x 150 card with rounded corners
// (the empty-image box when it has none), and its name centred under it. The card takes the tap.
Column {
    id: root
    property int exerciseId
    property string name
    property string exerciseImage
    // Said after the name (the segment it is listed under).
    property alias accessibleDescription: card.accessibleDescription

    signal tapped()

    width: 150
    spacing: 8

    RoundedContainer {
        id: card
        width: 150
        height: 150
        tapEnabled: true
        accessibleName: root.name
        onTapped: root.tapped()

        CachedImage {
            width: card.width
            height: card.height
            url: root.exerciseImage
            radius: card.radius
        }
    }

    InfoText {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.name
        font: Theme.bodyMedium
        color: Theme.bodyColor
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
