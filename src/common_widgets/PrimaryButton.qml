import QtQuick
import Kinu.CommonWidgets

// The module's primary action button (its one use is "Confirm"); while busy it ignores taps and shows a white
// spinner.
RaisedButton {
}
