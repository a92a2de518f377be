#pragma once

#include "container.h"
#include "exercise_run_watch.h"
#include "screen_view_model.h"
#include "workout_session_state.h"

#include <QStringList>

namespace kinu {

// The workout session screen: which of the four steps shows, what each shows, the exercise screen's own
// "instructions shown" flag, the leave and audio settings dialogs, and every control's action. Observing the
// session is what starts it; leaving the screen ends it.
//
// While an exercise runs the screen is kept awake; it may sleep again on pause, on leaving and at the end. When
// the window loses focus or is hidden, a running exercise pauses and stays paused until the user resumes.
class WorkoutSessionViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    // Phase title and preview.
    Q_PROPERTY(int seconds READ seconds NOTIFY stepChanged)
    Q_PROPERTY(QString phaseTitle READ phaseTitle NOTIFY stepChanged)
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY stepChanged)
    Q_PROPERTY(QString comingUpHeading READ comingUpHeading NOTIFY stepChanged)
    // Preview and exercise.
    Q_PROPERTY(QString exerciseName READ exerciseName NOTIFY stepChanged)
    Q_PROPERTY(QString videoUrl READ videoUrl NOTIFY stepChanged)
    // Exercise.
    Q_PROPERTY(int duration READ duration NOTIFY stepChanged)
    Q_PROPERTY(QString blockLabel READ blockLabel NOTIFY stepChanged)
    Q_PROPERTY(QStringList cues READ cues NOTIFY stepChanged)
    Q_PROPERTY(QString modality READ modality NOTIFY stepChanged)
    Q_PROPERTY(QString moveText READ moveText NOTIFY stepChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool instructionsShown READ instructionsShown NOTIFY instructionsShownChanged)
    Q_PROPERTY(bool previousHasDoubleTap READ previousHasDoubleTap NOTIFY stepChanged)
    // Completion.
    Q_PROPERTY(QString workoutTitle READ workoutTitle NOTIFY stepChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY stepChanged)
    Q_PROPERTY(QString exercisesText READ exercisesText NOTIFY stepChanged)
    Q_PROPERTY(QString bodyArea READ bodyArea NOTIFY stepChanged)
    Q_PROPERTY(QString focus READ focus NOTIFY stepChanged)
    // Dialogs.
    Q_PROPERTY(bool leaveDialogShown READ leaveDialogShown NOTIFY dialogsChanged)
    Q_PROPERTY(bool audioDialogShown READ audioDialogShown NOTIFY dialogsChanged)
public:
    enum Step { Phase, ComingUp, Exercise, Complete };
    Q_ENUM(Step)

    explicit WorkoutSessionViewModel(QObject *parent = nullptr);
    ~WorkoutSessionViewModel() override;

    Step step() const { return m_step; }
    int seconds() const;
    QString phaseTitle() const;
    QString phaseName() const;
    QString comingUpHeading() const;
    QString exerciseName() const;
    QString videoUrl() const;
    int duration() const;
    QString blockLabel() const;
    QStringList cues() const;
    QString modality() const;
    QString moveText() const;
    bool running() const { return m_run.running(); }
    bool instructionsShown() const { return m_instructionsShown; }
    bool previousHasDoubleTap() const;
    QString workoutTitle() const;
    QString timeText() const;
    QString exercisesText() const;
    QString bodyArea() const;
    QString focus() const;
    bool leaveDialogShown() const { return m_leaveDialogShown; }
    bool audioDialogShown() const { return m_audioDialogShown; }

    // Phase title.
    Q_INVOKABLE void phaseBack();
    Q_INVOKABLE void phaseNext();
    // Preview.
    Q_INVOKABLE void comingUpBack();
    Q_INVOKABLE void comingUpNext();
    // Exercise.
    Q_INVOKABLE void exerciseBack();
    Q_INVOKABLE void openAudioSettings();
    Q_INVOKABLE void toggleInstructions();
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void previousDoubleTapped();
    Q_INVOKABLE void next();
    // Leave dialog.
    Q_INVOKABLE void stayAndFinish();
    Q_INVOKABLE void leaveAnyway();
    // Audio settings dialog.
    Q_INVOKABLE void closeAudioSettings();
    Q_INVOKABLE void confirmAudioSettings();
    Q_INVOKABLE void dismissAudioSettings();
    // Completion.
    Q_INVOKABLE void close();

    // The window lost focus or was hidden: a running exercise pauses.
    Q_INVOKABLE void focusLost();

signals:
    void stepChanged();
    void runningChanged();
    void instructionsShownChanged();
    void dialogsChanged();

protected:
    void onAttached() override;

private:
    void show(const WorkoutSessionState &state);
    void setDialogs(bool leave, bool audio);
    class WorkoutSessionController &session();

    WorkoutSessionState m_state;
    Step m_step = Phase;
    bool m_instructionsShown = false;
    bool m_leaveDialogShown = false;
    bool m_audioDialogShown = false;
    bool m_audioOpenedWhileRunning = false;
    bool m_leaveOpenedWhileRunning = false;
    ExerciseRunWatch m_run{[this] { emit runningChanged(); }};
    Subscription m_sessionSubscription;
};

} // namespace kinu
