import QtQuick
import Kinu.CommonWidgets

// A text that tells the user something (a heading, a question, a direction, a count, a name): screen readers find
// it as static text with its words, which a plain Text does not give them. A control's own label stays a plain
// Text; the control carries the name. `reachable` puts it in the Tab order, with a focus ring, for what a
// keyboard user must be able to land on (the exercise's name, the countdown, the score).
Text {
    property bool reachable: false

    activeFocusOnTab: reachable
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    // An empty one (no answer chosen yet) is nothing to hear.
    Accessible.ignored: text.length === 0

    FocusRing {
        shapeRadius: 4
    }
}
