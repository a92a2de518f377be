import QtQuick
import Kinu.CommonWidgets

// A shimmer over loading placeholders: the ShimmerBlocks inside it (the placeholders' shapes) are painted with a
// highlight band that sweeps left to right every `period` milliseconds. Grey 300 to grey 100 unless told.
ShimmerArea {
    id: root
    property int period: 1500
    property bool running: true

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: root.period
        loops: Animation.Infinite
        running: root.running && root.visible
    }
}
