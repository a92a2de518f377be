import QtQuick
import Kinu.CommonWidgets

// The empty block a frame's body starts with, so that its content begins below the back button. It has a width:
// a positioner (Column) leaves out an item that is zero wide and keeps no room for it.
Item {
    implicitWidth: 1
    implicitHeight: 91
    width: 1
    height: 91
}
