#pragma once

#include "container.h"
#include "exercise_run_watch.h"
#include "prescription_overview_state.h"
#include "screen_view_model.h"

#include <QStringList>

namespace kinu {

// The prescription player screen ("/prescription"): whether an exercise or the preview of the next one shows,
// what each shows, the exercise screen's own "instructions shown" flag, the audio settings dialog, and every
// control's action. Observing the player is what starts it; leaving the screen stops it.
//
// While an exercise runs the screen is kept awake; it may sleep again on pause and on leaving. When the window
// loses focus or is hidden, a running exercise pauses and stays paused until the user resumes.
class PrescriptionOverviewViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString exerciseName READ exerciseName NOTIFY stepChanged)
    Q_PROPERTY(QString videoUrl READ videoUrl NOTIFY stepChanged)
    // Exercise.
    Q_PROPERTY(int duration READ duration NOTIFY stepChanged)
    Q_PROPERTY(QStringList cues READ cues NOTIFY stepChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool instructionsShown READ instructionsShown NOTIFY instructionsShownChanged)
    // Preview.
    Q_PROPERTY(int seconds READ seconds NOTIFY stepChanged)
    // Dialog.
    Q_PROPERTY(bool audioDialogShown READ audioDialogShown NOTIFY audioDialogShownChanged)
public:
    enum Step { Exercise, Preview };
    Q_ENUM(Step)

    explicit PrescriptionOverviewViewModel(QObject *parent = nullptr);
    ~PrescriptionOverviewViewModel() override;

    Step step() const { return m_step; }
    QString exerciseName() const;
    QString videoUrl() const;
    int duration() const;
    QStringList cues() const;
    bool running() const { return m_run.running(); }
    bool instructionsShown() const { return m_instructionsShown; }
    int seconds() const;
    bool audioDialogShown() const { return m_audioDialogShown; }

    // Exercise.
    Q_INVOKABLE void back();
    Q_INVOKABLE void openAudioSettings();
    Q_INVOKABLE void toggleInstructions();
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void previousDoubleTapped();
    Q_INVOKABLE void next();
    // Preview.
    Q_INVOKABLE void previewBack();
    Q_INVOKABLE void previewNext();
    // Audio settings dialog: close resumes what the dialog paused, CONFIRM resumes (or pauses) the exercise, a tap
    // beside the panel only closes it.
    Q_INVOKABLE void closeAudioSettings();
    Q_INVOKABLE void confirmAudioSettings();
    Q_INVOKABLE void dismissAudioSettings();

    // The window lost focus or was hidden: a running exercise pauses.
    Q_INVOKABLE void focusLost();

signals:
    void stepChanged();
    void runningChanged();
    void instructionsShownChanged();
    void audioDialogShownChanged();

protected:
    void onAttached() override;

private:
    void show(const PrescriptionOverviewState &state);
    void setAudioDialogShown(bool shown);
    void setInstructionsShown(bool shown);
    const PrescribedExercise *shownExercise() const;
    class PrescriptionOverviewController &player();

    PrescriptionOverviewState m_state;
    Step m_step = Exercise;
    bool m_instructionsShown = false;
    bool m_audioDialogShown = false;
    bool m_audioOpenedWhileRunning = false;
    ExerciseRunWatch m_run{[this] { emit runningChanged(); }};
    Subscription m_playerSubscription;
};

} // namespace kinu
