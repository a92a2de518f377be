#pragma once

#include "child_list_models.h"
#include "container.h"
#include "screen_view_model.h"
#include "typed_list_model.h"
#include "workout.h"

namespace kinu {

// The overview of a generated workout: its facts, phases and exercises, the exercise video dialog and
// "GET STARTED". While it shows, every video, picture and voice clip the session will use is fetched into the
// media cache, so a session keeps playing without the network.
//
// blocks: one row per phase, in order, with the roles name (upper case) and exercises (the phase's list, once
// each, a list model of its own with the roles name, imageUrl and videoUrl, that lives as long as the phase's row).
// A new answer for the same workout changes only the rows that differ.
class SessionOverviewViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString areaOfBody READ areaOfBody NOTIFY contentChanged)
    Q_PROPERTY(QString workoutName READ workoutName NOTIFY contentChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY contentChanged)
    Q_PROPERTY(QString exercisesText READ exercisesText NOTIFY contentChanged)
    Q_PROPERTY(QString modality READ modality NOTIFY contentChanged)
    Q_PROPERTY(QString equipmentText READ equipmentText NOTIFY contentChanged)
    Q_PROPERTY(QString description READ description NOTIFY contentChanged)
    Q_PROPERTY(kinu::ListModelBase *blocks READ blocks CONSTANT)
    Q_PROPERTY(bool videoDialogShown READ videoDialogShown NOTIFY videoDialogChanged)
    Q_PROPERTY(QString videoDialogName READ videoDialogName NOTIFY videoDialogChanged)
    Q_PROPERTY(QString videoDialogUrl READ videoDialogUrl NOTIFY videoDialogChanged)
public:
    explicit SessionOverviewViewModel(QObject *parent = nullptr);

    QString areaOfBody() const;
    QString workoutName() const;
    QString durationText() const;
    QString exercisesText() const;
    QString modality() const;
    QString equipmentText() const;
    QString description() const;
    ListModelBase *blocks() { return &m_blocks; }
    bool videoDialogShown() const { return m_videoDialogShown; }
    QString videoDialogName() const { return m_videoDialogName; }
    QString videoDialogUrl() const { return m_videoDialogUrl; }

    // The info button of an exercise row: its video in a dialog over the overview.
    Q_INVOKABLE void showVideoDialog(int blockIndex, int exerciseIndex);
    Q_INVOKABLE void closeVideoDialog();
    // "GET STARTED": counts a started workout, then opens the session above the overview.
    Q_INVOKABLE void getStarted();

signals:
    void contentChanged();
    void videoDialogChanged();

protected:
    void onAttached() override;

private:
    using ExerciseRows = TypedListModel<WorkoutExercise>;
    // A phase as listed, with the model that lists its exercises.
    struct BlockRow {
        WorkoutBlock block;
        ListModelBase *exercises = nullptr;
        bool operator==(const BlockRow &) const = default;
    };

    void show(const AsyncValue<Workout> &workout);
    void showBlocks();
    const WorkoutTemplateBody &body() const { return m_workout.workoutTemplateBody; }

    Workout m_workout;
    TypedListModel<BlockRow> m_blocks;
    ChildListModels<ExerciseRows, int> m_blockExercises; // by the phase's position
    int m_exerciseCount = 0;
    bool m_videoDialogShown = false;
    QString m_videoDialogName;
    QString m_videoDialogUrl;
    Subscription m_workoutSubscription;
    Subscription m_countSubscription;
};

} // namespace kinu
