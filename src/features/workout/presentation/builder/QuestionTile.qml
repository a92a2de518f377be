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
        Row {
            spacing: 12
            width: parent ? parent.width : 0

            TintedIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                asset: root.question ? root.question.icon : ""
            }
            // What is left shared three to two between the title and the chosen answers.
            InfoText {
                anchors.verticalCenter: parent.verticalCenter
                width: (parent.width - 26 - 12 - 12) * 3 / 5
                text: root.question ? root.question.type : ""
                font: Theme.titleLarge
                color: Theme.kinuNavy
                elide: Text.ElideRight
            }
            InfoText {
                objectName: "answersSelected"
                anchors.verticalCenter: parent.verticalCenter
                width: (parent.width - 26 - 12 - 12) * 2 / 5
                text: root.question ? root.question.answersSelected : ""
                font: Theme.bodyMedium
                color: Theme.bodyColor
                // An answer wider than the column (a long word on the smallest phones) breaks within the word.
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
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
