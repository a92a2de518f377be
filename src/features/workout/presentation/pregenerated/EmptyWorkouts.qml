import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// What the pre-made workouts screen shows when there is no template at all: one centred line, 150 below the title
// (the screen already puts 40 between its title and what follows).
Item {
    id: root
    implicitHeight: message.y + message.height

    InfoText {
        id: message
        objectName: "emptyWorkoutsText"
        x: 76
        y: 150 - 40
        width: root.width - 2 * 76
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "You don\u2019t have any sessions yet!"
        font: Theme.titleLarge
        color: Theme.kinuNavy
    }
}
