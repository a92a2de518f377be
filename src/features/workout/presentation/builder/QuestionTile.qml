import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// One question of the session builder as an expandable tile: its icon, title and chosen answers in the header
// (with the done badge once answered) and, open, its prompt and answer buttons.
ExpandedTile {
    id: root
    property SessionBuilderViewModel viewModel
    // This tile's row of the questions, following its changes; null until it exists.
    readonly property var question: row.values.type !== undefined ? row.values : null

    ListRow {
        id: row
        model: root.viewModel ? root.viewModel.questions : null
        index: root.index
    }

    objectName: "question" + index
    available: question ? question.enabled : false
    // The chosen answers, shown beside the question, are read with it: "Time, 20 min".
    accessibleName: !question ? "" : question.answersSelected.length > 0
                    ? question.type + ", " + question.answersSelected.split("\n").join(", ") : question.type
    opacity: available ? 1 : 0.6

    title: Component {
        // The icon, then what is left shared three to two between the title and the chosen answers; answers too
        // wide for their share (a narrow phone, large type) go under the title instead, so no word is broken.
        Item {
            id: header
            width: parent ? parent.width : 0
            height: beside ? Math.max(26, titleText.height, answersText.height)
                           : Math.max(26, titleText.height) + (answersText.text.length > 0 ? 4 + answersText.height : 0)
            readonly property real textRoom: width - 26 - 12
            readonly property real answersShare: (textRoom - 12) * 2 / 5
            readonly property bool beside: answersText.implicitWidth <= answersShare

            TintedIcon {
                y: header.beside ? (header.height - height) / 2 : (Math.max(26, titleText.height) - height) / 2
                width: 26
                height: 26
                asset: root.question ? root.question.icon : ""
            }
            InfoText {
                id: titleText
                x: 26 + 12
                y: header.beside ? (header.height - height) / 2 : Math.max(0, (26 - height) / 2)
                width: header.beside ? (header.textRoom - 12) * 3 / 5 : header.textRoom
                text: root.question ? root.question.type : ""
                font: Theme.titleLarge
                color: Theme.kinuNavy
                wrapMode: Text.WordWrap
            }
            InfoText {
                id: answersText
                objectName: "answersSelected"
                x: header.beside ? titleText.x + titleText.width + 12 : titleText.x
                y: header.beside ? (header.height - height) / 2 : Math.max(26, titleText.height) + 4
                width: header.beside ? header.answersShare : header.textRoom
                text: root.question ? root.question.answersSelected : ""
                font: Theme.bodyMedium
                color: Theme.bodyColor
                wrapMode: Text.WordWrap
            }
        }
    }

    trailing: Component {
        Item {
            width: 25
            height: 25
            AssessmentIconStatus {
                visible: root.question ? root.question.answered : false
                diameter: 25
            }
        }
    }

    content: Component {
        Column {
            width: parent ? parent.width : 0

            Rectangle {
                width: parent.width
                height: 1.5
                color: Theme.dividerColor
            }
            Item { width: 1; height: 24 }
            InfoText {
                width: parent.width
                text: root.question ? root.question.question : ""
                font: Theme.bodyMedium
                color: Theme.bodyColor
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 24 }
            Flow {
                id: answers
                width: parent.width
                spacing: 8

                Repeater {
                    model: root.question ? root.question.answers : null
                    delegate: CustomRectableButton {
                        id: answer
                        required property int index
                        required property string description
                        required selected
                        objectName: "answer" + root.index + "_" + index
                        // Never wider than the tile.
                        width: Math.min(root.question.buttonWidth, answers.width)
                        height: root.question.buttonHeight
                        label: answer.description
                        accessibleRole: root.question.multipleChoice ? Accessible.CheckBox : Accessible.RadioButton
                        onTapped: root.viewModel.toggleAnswer(root.index, answer.index)
                    }
                }
            }
        }
    }
}
