#pragma once

#include "container.h"
#include "player_controls.h"
#include "prescription_overview_state.h"
#include "screen_view_model.h"

#include <QStringList>

namespace kinu {

// The prescription player screen ("/prescription"): whether an exercise or the preview of the next one shows,
// what each shows, and every step control's action. The player's own controls (play/pause, instructions, the
// audio settings dialog, focus loss, keep-awake) are the composed `controls`. Observing the player is what starts
// it; leaving the screen stops it.
class PrescriptionOverviewViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString exerciseName READ exerciseName NOTIFY stepChanged)
    Q_PROPERTY(QString videoUrl READ videoUrl NOTIFY stepChanged)
    // Exercise.
    Q_PROPERTY(int duration READ duration NOTIFY stepChanged)
    Q_PROPERTY(QStringList cues READ cues NOTIFY stepChanged)
    // Preview.
    Q_PROPERTY(int seconds READ seconds NOTIFY stepChanged)
    Q_PROPERTY(PlayerControls *controls READ controls CONSTANT)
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
    int seconds() const;
    PlayerControls *controls() const { return m_controls; }

    // Exercise.
    Q_INVOKABLE void back();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void previousDoubleTapped();
    Q_INVOKABLE void next();
    // Preview.
    Q_INVOKABLE void previewBack();
    Q_INVOKABLE void previewNext();

signals:
    void stepChanged();

protected:
    void onAttached() override;

private:
    void show(const PrescriptionOverviewState &state);
    const PrescribedExercise *shownExercise() const;
    class PrescriptionOverviewController &player();

    PrescriptionOverviewState m_state;
    Step m_step = Exercise;
    PlayerControls *m_controls;
    Subscription m_playerSubscription;
};

} // namespace kinu
