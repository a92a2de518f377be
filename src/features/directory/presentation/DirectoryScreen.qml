import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.Directory
import Kinu.Features.Workout

// The default start page: the two entries as picture cards under a gradient app bar with the close control (side by
// side in an expanded window); above them, while there is one, the offer to go on with an unfinished workout.
Rectangle {
    id: root
    property var route
    color: "white"

    DirectoryViewModel { id: viewModel }

    Item {
        id: appBar
        width: parent.width
        height: 56
        // Drawn over the list, and first in the Tab order as it is at the top.
        z: 1

        DropShadowBox {
            anchors.fill: parent
            anchors.margins: -extent
            elevation: Theme.hideDropShadow ? 0 : 3
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.kinuNavy }
                GradientStop { position: 1; color: Theme.assessments }
            }
        }
        Image {
            anchors.centerIn: parent
            height: 16
            width: implicitWidth * height / Math.max(1, implicitHeight)
            source: "qrc:/" + viewModel.logo
            sourceSize.height: 64
            fillMode: Image.PreserveAspectFit
        }
        CloseSdkButton {
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconColor: "white"
        }
    }

    Flickable {
        id: scroller
        anchors.top: appBar.bottom
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // In an expanded window the cards stand side by side, larger, in the middle of the page.
        Column {
            id: column
            y: Theme.expanded ? Math.max(24, (scroller.height - height) / 2) : 24
            width: scroller.width
            spacing: 0

            component SectionTitle: Column {
                property string lead
                property string title
                property color accent
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                InfoText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: lead
                    font: Theme.bodyLarge
                    color: Theme.bodyColor
                }
                Heading {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: title
                    font: Theme.headlineLarge
                    color: accent
                }
            }

            component PictureCard: RoundedContainer {
                property string picture
                property string target
                property color accent
                anchors.horizontalCenter: parent.horizontalCenter
                width: Theme.expanded ? 320 : 260
                height: Theme.expanded ? 270 : 220
                radius: Theme.smallBorderRadius
                shadow: Theme.lightCardShadow
                tapEnabled: true
                feedbackColor: Theme.withOpacity(accent, 0.25)
                Item {
                    width: Theme.expanded ? 320 : 260
                    height: Theme.expanded ? 270 : 220
                    Image {
                        id: cardPicture
                        anchors.centerIn: parent
                        width: Theme.expanded ? 250 : 200
                        height: width
                        source: "qrc:/" + picture
                        sourceSize: Qt.size(400, 400)
                        fillMode: Image.PreserveAspectCrop
                        smooth: true
                    }
                    RoundedCorners {
                        objectName: "pictureCorners"
                        anchors.fill: cardPicture
                        radius: Theme.smallBorderRadius
                        color: "white"
                    }
                }
            }

            ResumeWorkoutCard {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(column.width, Theme.maxContentWidth)
                bottomGap: 24
            }
            // One above the other; side by side in an expanded window.
            Grid {
                anchors.horizontalCenter: parent.horizontalCenter
                columns: Theme.expanded ? 2 : 1
                rowSpacing: 36
                columnSpacing: 36

                Column {
                    SectionTitle { objectName: "assessmentsHeading"; lead: "Test your moves"; title: "Assessments"; accent: Theme.assessments }
                    Item { width: 1; height: 16 }
                    PictureCard {
                        objectName: "assessmentsCard"
                        accessibleName: "Assessments"
                        picture: "assets/assessments_thumbnail.png"
                        accent: Theme.assessments
                        target: viewModel.assessmentsRoute
                        onTapped: viewModel.open(target)
                    }
                }
                Column {
                    SectionTitle { objectName: "prescriptionsHeading"; lead: "Improve your moves"; title: "Prescriptions"; accent: Theme.prescriptionsText }
                    Item { width: 1; height: 16 }
                    PictureCard {
                        objectName: "prescriptionsCard"
                        accessibleName: "Prescriptions"
                        picture: "assets/prescriptions_thumbnail.png"
                        accent: Theme.prescriptionsText
                        target: viewModel.prescriptionsRoute
                        onTapped: viewModel.open(target)
                    }
                }
            }
        }
    }

    // App bar: a gradient from navy to the assessments colour, the logo as title, the close control at the end.
    PoweredByBottom {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        hasShadow: false
        backgroundColor: "white"
    }
}
