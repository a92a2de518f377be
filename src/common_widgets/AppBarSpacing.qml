import QtQuick
import Kinu.CommonWidgets

// The empty block a frame's body starts with, so that its content begins below the back button.
Item {
    implicitHeight: 91
    height: 91
}
