#pragma once

#include "container.h"
#include "player_controls.h"
#include "screen_view_model.h"
#include "workout_session_state.h"

#include <QStringList>

namespace kinu {

// The workout session screen: which of the four steps shows, what each shows, the leave dialog and every step
// control's action. The player's own controls (play/pause, instructions, the audio settings dialog, focus loss,
// keep-awake) are the composed `controls`. Observing the session is what starts it; leaving the screen ends it.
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
    Q_PROPERTY(bool previousHasDoubleTap READ previousHasDoubleTap NOTIFY stepChanged)
    // Completion.
    Q_PROPERTY(QString workoutTitle READ workoutTitle NOTIFY stepChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY stepChanged)
    Q_PROPERTY(QString exercisesText READ exercisesText NOTIFY stepChanged)
    Q_PROPERTY(QString bodyArea READ bodyArea NOTIFY stepChanged)
    Q_PROPERTY(QString focus READ focus NOTIFY stepChanged)
    // Dialogs.
    Q_PROPERTY(bool leaveDialogShown READ leaveDialogShown NOTIFY leaveDialogShownChanged)
    Q_PROPERTY(PlayerControls *controls READ controls CONSTANT)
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
    bool previousHasDoubleTap() const;
    QString workoutTitle() const;
    QString timeText() const;
    QString exercisesText() const;
    QString bodyArea() const;
    QString focus() const;
    bool leaveDialogShown() const { return m_leaveDialogShown; }
    PlayerControls *controls() const { return m_controls; }

    // Phase title.
    Q_INVOKABLE void phaseBack();
    Q_INVOKABLE void phaseNext();
    // Preview.
    Q_INVOKABLE void comingUpBack();
    Q_INVOKABLE void comingUpNext();
    // Exercise.
    Q_INVOKABLE void exerciseBack();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void previousDoubleTapped();
    Q_INVOKABLE void next();
    // Leave dialog.
    Q_INVOKABLE void stayAndFinish();
    Q_INVOKABLE void leaveAnyway();
    // Completion.
    Q_INVOKABLE void close();

signals:
    void stepChanged();
    void leaveDialogShownChanged();

protected:
    void onAttached() override;

private:
    void show(const WorkoutSessionState &state);
    void setLeaveDialogShown(bool shown);
    class WorkoutSessionController &session();

    WorkoutSessionState m_state;
    Step m_step = Phase;
    bool m_leaveDialogShown = false;
    PlayerControls *m_controls;
    Subscription m_sessionSubscription;
};

} // namespace kinu
