import QtQuick

// A name in a tile of a fixed size (a template's tile in the grid, a row that scrolls sideways): an informative
// text that wraps to two lines and is cut after them. Every other informative text wraps to the lines it needs;
// the layout check lets only this one be cut.
InfoText {
    wrapMode: Text.WordWrap
    maximumLineCount: 2
    elide: Text.ElideRight
}
