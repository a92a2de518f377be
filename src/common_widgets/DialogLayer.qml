import QtQuick

// A dialog over the page it is declared in, made while `active`. While it shows, the page's other items (the
// declaring item's other children) are disabled: neither a tap nor a screen reader's action reaches the page
// behind, and the page's controls say they are unavailable. Those items hold no `enabled` binding of their own;
// the layer sets it. Several layers on one page leave each other alone.
Loader {
    id: root
    readonly property bool isDialogLayer: true
    readonly property bool shown: status === Loader.Ready && item !== null && item.visible

    anchors.fill: parent
    z: 10

    onShownChanged: shutPage(shown)
    Component.onDestruction: if (shown) shutPage(false)

    function shutPage(shut) {
        if (!parent)
            return
        for (let i = 0; i < parent.children.length; ++i) {
            const sibling = parent.children[i]
            if (sibling !== root && !sibling.isDialogLayer)
                sibling.enabled = !shut
        }
    }
}
