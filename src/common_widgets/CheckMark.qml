import QtQuick

// A check mark drawn in one colour, filling the item (the usual 24-unit "done" glyph, scaled).
Canvas {
    id: root
    property color color: "white"

    implicitWidth: 24
    implicitHeight: 24
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height) / 24
        ctx.translate((width - 24 * s) / 2, (height - 24 * s) / 2)
        ctx.scale(s, s)
        ctx.fillStyle = root.color
        ctx.beginPath()
        ctx.moveTo(9, 16.17)
        ctx.lineTo(4.83, 12)
        ctx.lineTo(3.41, 13.41)
        ctx.lineTo(9, 19)
        ctx.lineTo(21, 7)
        ctx.lineTo(19.59, 5.59)
        ctx.closePath()
        ctx.fill()
    }
}
