import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// What a screen shows when its data failed to load. "GO BACK" returns to the previous screen; on the start page
// there is none and it does nothing. The error's text is kept for whoever inspects the item but never shown.
StackScaffold {
    id: root
    property string error

    backgroundColor: Theme.errorTint
    panelTopOffset: 200
    showFooter: true
    footerHasShadow: false

    NavigationActions { id: navigation }

    body: Component {
        Column {
            AppBarSpacing {}

            RoundedContainer {
                objectName: "errorCard"
                width: parent.width
                height: 230

                Column {
                    anchors.centerIn: parent
                    spacing: 48

                    Heading {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Something went wrong."
                        font.family: Theme.headlineSmall.family
                        font.pixelSize: Theme.headlineSmall.pixelSize
                        font.weight: Font.ExtraBold
                        color: Theme.kinuNavy
                    }
                    RaisedButton {
                        objectName: "goBackButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        label: "GO BACK"
                        color: Theme.errorText
                        onActivated: navigation.pop()
                    }
                }
            }
        }
    }
}
