import QtQuick
import Kinu.CommonWidgets

// The heading of a page, a dialog, a section or a session step: a screen reader finds it as a heading, Tab
// reaches it, and when its page or dialog appears focus moves to it (the window's KeyboardContract), which is how
// a screen reader says where the user is. A step's heading (`announcesChanges`) takes focus again, and is heard,
// whenever what it says changes.
InfoText {
    id: root
    readonly property bool isHeading: true
    property bool announcesChanges: false

    reachable: true
    Accessible.role: Accessible.Heading
    // On its words, not its accessible name, which may carry a live countdown.
    onTextChanged: if (announcesChanges && visible) Keyboard.announce(root)
}
