import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The loaded pre-made workouts under "Your Sessions", scrolling together: nothing to show, the grid of all
// templates, or the recommended templates followed by one row per host category. A tap on a template starts it.
StackScaffold {
    id: root
    required property WorkoutPregeneratedViewModel viewModel

    backgroundColor: Theme.sessionBuilderTint
    panelTopOffset: 200

    body: Component {
        Flickable {
            id: scroller
            objectName: "workoutsScroller"
            contentHeight: content.height + 24
            // Scrolls (with overscroll) even when the list is shorter than the screen.
            flickableDirection: Flickable.VerticalFlick
            clip: true

            Column {
                id: content
                // The column's width in an expanded window, centred.
                width: Math.min(scroller.width, Theme.maxContentWidth)
                x: (scroller.width - width) / 2

                // Below the back button in a compact window, where the title would reach it.
                Item { width: 1; height: Theme.compact ? 24 : 0 }
                ShadowedText {
                    heading: true
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Your Sessions"
                    font: Theme.headlineLarge
                    color: Theme.sessionBuilderText
                }

                Item { width: 1; height: 40 }

                Loader {
                    width: content.width
                    sourceComponent: root.viewModel.body === WorkoutPregeneratedViewModel.GridBody ? grid
                                   : root.viewModel.body === WorkoutPregeneratedViewModel.RecommendedAndCategoriesBody ? recommendedAndCategories
                                   : empty
                }
            }
        }
    }

    Component {
        id: empty
        EmptyWorkouts {}
    }

    // Every template, in as many columns of tiles about 160 wide as the width holds, two at least.
    Component {
        id: grid
        Grid {
            id: templates
            objectName: "workoutsGrid"
            leftPadding: 24
            rightPadding: 24
            columns: Math.max(2, Math.floor((width - leftPadding - rightPadding + columnSpacing) / (160 + columnSpacing)))
            rowSpacing: 24
            columnSpacing: 8

            Repeater {
                model: root.viewModel.workouts
                delegate: WorkoutItem {
                    required property int index
                    objectName: "workoutItem" + index
                    width: (templates.width - templates.leftPadding - templates.rightPadding
                            - (templates.columns - 1) * templates.columnSpacing) / templates.columns
                    onTapped: root.viewModel.open(root.viewModel.workouts, index)
                }
            }
        }
    }

    // The recommended templates, then each category's name above a row of its templates that scrolls sideways.
    Component {
        id: recommendedAndCategories
        Column {
            id: sections
            spacing: 24

            Column {
                x: 24
                width: sections.width - 48
                spacing: 8

                Heading {
                    objectName: "recommendedHeader"
                    bottomPadding: 8
                    text: "RECOMMENDED FOR YOU"
                    font: Theme.labelSmall
                    color: Theme.bodyColor
                }

                Repeater {
                    model: root.viewModel.recommended
                    delegate: WorkoutRecommendedItem {
                        required property int index
                        objectName: "recommendedItem" + index
                        width: parent.width
                        onTapped: root.viewModel.open(root.viewModel.recommended, index)
                    }
                }
            }

            Repeater {
                model: root.viewModel.categories
                delegate: Column {
                    id: category
                    required property int index
                    required property string heading
                    required property ListModelBase workouts
                    objectName: "category" + index
                    width: sections.width
                    spacing: 16

                    Heading {
                        x: 24
                        text: category.heading
                        font: Theme.labelSmall
                        color: Theme.bodyColor
                    }

                    Flickable {
                        objectName: "categoryRow" + category.index
                        width: parent.width
                        height: row.height
                        contentWidth: row.width + 48
                        flickableDirection: Flickable.HorizontalFlick
                        clip: true

                        Row {
                            id: row
                            x: 24
                            spacing: 8

                            Repeater {
                                model: category.workouts
                                delegate: WorkoutItem {
                                    required property int index
                                    objectName: "categoryRow" + category.index + "Item" + index
                                    onTapped: root.viewModel.open(category.workouts, index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
