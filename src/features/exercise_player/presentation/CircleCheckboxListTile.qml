import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A title over a subtitle with a round check box at the right: green with a tick when `value` is true. A tap on
// the box, or Space or Return on the row, tells the new value through changed(). The whole row is the check box
// a screen reader finds: its title as the name, its subtitle as the description, and its checked state.
Pressable {
    id: root
    property string title
    property string subtitle
    property color color: Theme.kinuNavy
    property bool value: false
    signal changed(bool value)

    accessibleRole: Accessible.CheckBox
    accessibleName: title
    accessibleDescription: subtitle
    checked: value
    // Only the box takes taps.
    takesTaps: false
    onActivated: root.changed(!root.value)

    implicitHeight: Math.max(texts.implicitHeight, 44)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: box.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        InfoText {
            width: parent.width
            text: root.title
            font: Theme.headlineSmall
            color: root.color
            elide: Text.ElideRight
        }
        InfoText {
            width: parent.width
            text: root.subtitle
            font: Theme.bodySmall
            color: Theme.bodyColor
            wrapMode: Text.WordWrap
        }
    }

    Item {
        id: box
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        DropShadowBox {
            anchors.fill: disc
            anchors.margins: -extent
            radius: disc.radius
            shadow: Theme.roundButtonShadow
        }
        Rectangle {
            id: disc
            anchors.centerIn: parent
            width: 25
            height: 25
            radius: width / 2
            color: "white"
        }
        // The box itself, drawn 1.4 times its usual 18.
        Rectangle {
            anchors.centerIn: parent
            width: 18 * 1.4
            height: width
            radius: width / 2
            color: root.value ? "#43BE4D" : "transparent"
            border.width: 2
            border.color: root.value ? "#43BE4D" : root.color
            CheckMark {
                anchors.centerIn: parent
                width: parent.width - 8
                height: width
                color: "white"
                visible: root.value
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.press()
        }
    }
}
