import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// One pre-made workout in the grid or a category row: its picture cropped into a 160 x 160 square with rounded
// corners (narrower where the grid's column is, on the smallest phones), and its name centred 8 under it. The picture takes the tap.
//
// It takes its template from the roles of the row it is the delegate of, so it always shows and starts the
// template of its own place in the list.
Column {
    id: root
    required property string name
    required property string linkToImage
    required property string durationText

    signal tapped()

    width: 160
    spacing: 8

    RoundedContainer {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(160, root.width)
        height: width
        tapEnabled: true
        accessibleName: root.name
        // Its length, which the card shows only on its picture.
        accessibleDescription: root.durationText
        onTapped: root.tapped()

        CachedImage {
            width: card.width
            height: card.height
            url: root.linkToImage
            radius: card.radius
        }
    }

    TileName {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.name
        font: Theme.bodyMedium
        color: Theme.bodyColor
    }
}
