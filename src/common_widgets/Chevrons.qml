import QtQuick

// A left and a right chevron side by side, drawn in one colour (the slider handle's grip).
Canvas {
    id: root
    property color color: "white"

    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = root.color
        ctx.lineWidth = Math.max(1.5, height / 8)
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        // Each chevron's tip points outwards; a gap between them keeps them two.
        const h = height, w = width, arm = h * 0.22
        ctx.beginPath()
        ctx.moveTo(w * 0.42, h / 2 - arm)
        ctx.lineTo(w * 0.42 - arm, h / 2)
        ctx.lineTo(w * 0.42, h / 2 + arm)
        ctx.moveTo(w * 0.58, h / 2 - arm)
        ctx.lineTo(w * 0.58 + arm, h / 2)
        ctx.lineTo(w * 0.58, h / 2 + arm)
        ctx.stroke()
    }
}
