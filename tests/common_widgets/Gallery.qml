// The shared components side by side, for a look by eye (loaded by common_widgets_gallery).
Rectangle {
    width: 390
    height: 1500
    color: "#F2F2F2"

    Column {
        x: 16
        y: 16
        width: 358
        spacing: 20

        Row {
            spacing: 16
            CircleIconButton { iconSource: "assets/play_icon.svg"; diameter: 48; innerPadding: 12 }
            CustomBackButton {}
            CustomCloseButton {}
            Rectangle {
                width: 64; height: 48; color: Theme.kinuNavy
                CloseSdkButton { iconColor: "white" }
            }
        }
        Row {
            spacing: 12
            CustomRectableButton { width: 110; height: 44; label: "Dumbbells"; selected: true }
            CustomRectableButton { width: 110; height: 44; label: "Bands"; selected: false }
        }
        PrimaryButton { label: "Confirm" }
        PrimaryButton { label: "Confirm"; busy: true }
        RoundedContainer {
            width: 358; height: 70
            Text { anchors.centerIn: parent; text: "RoundedContainer"; font: Theme.titleLarge; color: Theme.kinuNavy }
        }
        PoweredByBottom { width: 358; hasShadow: true; backgroundColor: "#FCFBFB" }
        Row {
            spacing: 12
            TitlePlaceholder { width: 200 }
            Shimmer {
                width: 140; height: 44
                TitlePlaceholder { width: 140 }
            }
        }
        ListTileContentPlaceholder {}
        Shimmer {
            width: 358; height: 178
            GridContentPlaceholder { width: 358 }
        }
        EmptyImage { width: 200; height: 150 }
        InstructionsList {
            width: 358
            color: Theme.assessments
            instructions: ["Stand with your feet hip-width apart.", "Raise both arms overhead and hold for two seconds.", "Lower slowly."]
        }
        ExpandedTile {
            width: 358
            title: Component { Text { text: "Session length"; font: Theme.titleLarge; color: Theme.kinuNavy } }
            trailing: Component { Rectangle { width: 25; height: 25; radius: 12.5; color: "#43BE4D" } }
            content: Component { Text { text: "answers"; font: Theme.bodyMedium } }
        }
        ExpandedTile {
            width: 358
            controller: ExpandedTileController { open: true }
            title: Component { Text { text: "Equipment"; font: Theme.titleLarge; color: Theme.kinuNavy } }
            content: Component {
                Flow {
                    spacing: 8
                    CustomRectableButton { width: 100; height: 40; label: "Mat"; selected: true }
                    CustomRectableButton { width: 100; height: 40; label: "Kettlebell" }
                }
            }
        }
    }
}
