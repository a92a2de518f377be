import QtQuick

// Rounds the corners of whatever lies under it (a picture, a video) by painting, in the colour of what is behind,
// the parts of the chosen corners that fall outside the rounding. The scene graph used headless draws no masks,
// so this is how pictures get rounded corners here.
Canvas {
    id: root
    property color color: "white"
    property real radius: 10
    property bool topLeft: true
    property bool topRight: true
    property bool bottomLeft: true
    property bool bottomRight: true

    onColorChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = root.color
        const r = Math.min(root.radius, width / 2, height / 2)
        // Each corner: the corner square minus its quarter disc.
        function corner(x, y, cx, cy, start) {
            ctx.beginPath()
            ctx.moveTo(x, y)
            ctx.arc(cx, cy, r, start, start + Math.PI / 2, false)
            ctx.closePath()
            ctx.fill()
        }
        if (root.topLeft) corner(0, 0, r, r, Math.PI)
        if (root.topRight) corner(width, 0, width - r, r, 1.5 * Math.PI)
        if (root.bottomRight) corner(width, height, width - r, height - r, 0)
        if (root.bottomLeft) corner(0, height, r, height - r, 0.5 * Math.PI)
    }
}
