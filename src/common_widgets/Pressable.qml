import QtQuick
import Kinu.CommonWidgets

// The one base of everything that can be pressed (a tap, Return, Space, a screen reader's Press or Toggle), so
// that nothing offers Press without taking focus: it takes focus with Tab in reading order, shows a focus ring,
// presses with Return, Enter and Space, and carries its accessible role, name and description. A control is a
// Pressable (or holds one for its pressable part) and reacts to activated().
//
// `available: false` is a control's own "not now" (BUILD SESSION before the answers are in): drawn and said as
// unavailable, pressing does nothing, yet it keeps its focus so a keyboard user finds it and hears why. The
// Item's `enabled: false` is for what is out of reach altogether (the page behind a dialog).
Item {
    id: root
    // Whether it takes presses at all; a card that takes none is no control (no role, no focus, no Press).
    property bool interactive: true
    property string accessibleName
    // Said after the name when it takes presses: a state only colour shows ("Done.").
    property string accessibleDescription
    property bool available: true
    property bool busy: false
    // Accessible.Button, or Accessible.CheckBox / Accessible.RadioButton for an answer or a switch, whose role
    // then carries the checked state a screen reader says.
    property int accessibleRole: Accessible.Button
    property bool checkable: accessibleRole === Accessible.CheckBox || accessibleRole === Accessible.RadioButton
    property bool checked: false
    // What Escape presses (the window's KeyboardContract finds it): a dialog's close control, a page's Back.
    property bool pressedByEscape: false
    // False when the control takes its own taps (a double tap, a smaller tap target).
    property bool takesTaps: true
    property real focusRingRadius: 8
    // The control that takes this one's place when its state changes (Play for Pause, SEE LESS for SEE ALL):
    // focus moves to it, so a screen reader hears the new name. Qt 6.4 tells a screen reader of a moved focus and
    // of a changed role state, but not of a changed name, so a control whose name says its state is two controls.
    property Item focusTwin: null
    readonly property bool acceptsPress: interactive && enabled && available && !busy
    readonly property bool pressed: tapArea.pressed

    signal activated()

    function press() {
        if (root.acceptsPress)
            root.activated()
    }
    // Called by the accessibility framework for Press and Toggle. Functions rather than signal handlers, which
    // would offer the actions on a card that takes no presses.
    function accessiblePressAction() { root.press() }
    function accessibleToggleAction() { root.press() }

    activeFocusOnTab: interactive
    onVisibleChanged: if (!visible && activeFocus && focusTwin)
                          focusTwin.forceActiveFocus(Qt.OtherFocusReason)
    Accessible.role: interactive ? accessibleRole : Accessible.NoRole
    Accessible.name: accessibleName
    Accessible.description: !interactive ? "" : busy ? "Busy" : !available || !enabled ? "Unavailable" : accessibleDescription
    Accessible.checkable: interactive && checkable
    Accessible.checked: checkable && checked
    Keys.onReturnPressed: root.press()
    Keys.onEnterPressed: root.press()
    Keys.onSpacePressed: root.press()

    // Below what the control draws and holds, so the control's own buttons keep their taps.
    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: root.acceptsPress && root.takesTaps
        onClicked: root.press()
    }

    FocusRing {
        shapeRadius: root.focusRingRadius
    }
}
