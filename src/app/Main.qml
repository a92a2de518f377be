import QtQuick
import Kinu.Presentation

// The app root: a portrait window showing the router's page stack. Each page is loaded once, when it is pushed;
// the pages below the top stay alive (hidden) so that going back finds them as they were.
Window {
    id: window
    width: 390
    height: 844
    visible: true
    title: "KINU SDK Module"
    color: "white"
    contentOrientation: Qt.PortraitOrientation

    // The window's class follows its size (Theme.compact, Theme.expanded).
    Binding {
        target: Theme
        property: "windowSize"
        value: Qt.size(window.width, window.height)
    }

    Item {
        id: pageStack
        anchors.fill: parent

        Repeater {
            model: App.pages
            delegate: Loader {
                id: pageLoader
                required property int index
                required property var pageKey
                required property string location
                required property string url
                required property string routeName
                required property var params
                required property bool isTop

                width: pageStack.width
                height: pageStack.height
                z: index
                visible: isTop || slideIn.running
                // Pages above the bottom slide in from the right when pushed.
                x: 0
                Component.onCompleted: {
                    setSource(url, { "route": { "key": pageKey, "location": location, "routeName": routeName, "params": params } })
                    if (index > 0 && isTop)
                        slideIn.start()
                }
                // Covered before its own slide ended (a quick tap, a screen reader's press), a page stops where it
                // belongs and hides at once: neither the eye nor a screen reader finds it beside the window.
                onIsTopChanged: if (!isTop && slideIn.running) {
                    slideIn.stop()
                    x = 0
                }
                NumberAnimation on x {
                    id: slideIn
                    running: false
                    from: pageStack.width
                    to: 0
                    duration: 250
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
}
