import QtQuick
import QtQuick.Controls

// The app root: a portrait window whose StackView mirrors the router's page stack.
Window {
    id: window
    width: 390
    height: 844
    visible: true
    title: "KINU SDK Module"
    color: "white"
    contentOrientation: Qt.PortraitOrientation

    StackView {
        id: stack
        anchors.fill: parent
        // keys of the pages currently on the view, bottom first
        property var keys: []

        function pageProperties(page) {
            return { "route": page }
        }

        // Brings the view in line with the router: keep the common bottom pages, then pop, replace or push.
        function sync() {
            const router = App.router
            if (!router)
                return
            const pages = router.pageList()
            let common = 0
            while (common < keys.length && common < pages.length && keys[common] === pages[common].key)
                ++common
            if (common === keys.length && pages.length === keys.length)
                return
            if (common === 0) {
                stack.clear(StackView.Immediate)
                for (let i = 0; i < pages.length; ++i)
                    stack.push(pages[i].url, pageProperties(pages[i]), StackView.Immediate)
            } else if (common === keys.length) {
                for (let i = common; i < pages.length; ++i)
                    stack.push(pages[i].url, pageProperties(pages[i]))
            } else if (common === pages.length) {
                stack.pop(stack.get(common - 1))
            } else if (common === pages.length - 1 && keys.length === pages.length) {
                stack.replace(pages[common].url, pageProperties(pages[common]))
            } else {
                stack.pop(stack.get(common - 1), StackView.Immediate)
                for (let i = common; i < pages.length; ++i)
                    stack.push(pages[i].url, pageProperties(pages[i]), i === pages.length - 1 ? StackView.PushTransition : StackView.Immediate)
            }
            keys = pages.map(p => p.key)
        }

        Connections {
            target: App.router
            function onStackChanged() { stack.sync() }
        }
        Connections {
            target: App
            function onRouterChanged() { stack.keys = []; stack.sync() }
        }
        Component.onCompleted: sync()
    }
}
