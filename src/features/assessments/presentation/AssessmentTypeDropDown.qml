import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Assessments

// "Drop-down": one panel per value; the chosen value's panel is open and shows the value's picture. Tapping the
// open panel withdraws the choice; tapping another chooses its value.
Flickable {
    id: root
    required property DropDownInputViewModel viewModel

    contentHeight: panels.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    CustomExpansionPanelList {
        id: panels
        x: 24
        width: root.width - 48
        panels: root.viewModel.panels
        expandedRole: "chosen"
        nameRole: "description"
        onHeaderTapped: (index, wasExpanded) => root.viewModel.tap(index)

        header: Text {
            property var panel
            property bool expanded
            leftPadding: 16
            rightPadding: 16
            topPadding: 8
            bottomPadding: 8
            wrapMode: Text.WordWrap
            text: panel ? panel.description : ""
            font: Theme.bodyMedium
            color: Theme.bodyColor
        }

        body: Item {
            property var panel
            property bool expanded
            height: 160

            PartlyRoundedRect {
                anchors.fill: parent
                radius: 10
                roundTop: false
                color: "white"
            }
            CachedImage {
                anchors.fill: parent
                url: parent.panel ? parent.panel.image : ""
                fit: Image.PreserveAspectFit
            }
            RoundedCorners {
                anchors.fill: parent
                radius: 10
                topLeft: false
                topRight: false
                color: "white"
            }
        }
    }
}
