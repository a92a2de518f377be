import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// An indeterminate circular progress indicator: a three-quarter ring turning round.
Item {
    id: root
    property color color: Theme.primaryColor
    property real strokeWidth: 4

    implicitWidth: 36
    implicitHeight: 36
    onColorChanged: ring.requestPaint()

    Canvas {
        id: ring
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = root.color
            ctx.lineWidth = root.strokeWidth
            ctx.lineCap = "square"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, (Math.min(width, height) - root.strokeWidth) / 2, 0, 1.5 * Math.PI)
            ctx.stroke()
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1333
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
