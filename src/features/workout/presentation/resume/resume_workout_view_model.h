#pragma once

#include "container.h"
#include "screen_view_model.h"
#include "session_progress.h"

#include <optional>

namespace kinu {

// The card on the start pages that offers to go on with an unfinished workout: shown while there is one for the
// current user, with the workout's name and the time the rest of it takes.
class ResumeWorkoutViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY offerChanged)
    Q_PROPERTY(QString workoutName READ workoutName NOTIFY offerChanged)
    Q_PROPERTY(QString timeLeftText READ timeLeftText NOTIFY offerChanged)
public:
    explicit ResumeWorkoutViewModel(QObject *parent = nullptr);

    bool shown() const { return m_offer.has_value(); }
    QString workoutName() const;
    QString timeLeftText() const;

    // Opens the session paused where it stopped.
    Q_INVOKABLE void resume();
    // Drops the unfinished session; the card goes.
    Q_INVOKABLE void discard();

signals:
    void offerChanged();

protected:
    void onAttached() override;

private:
    std::optional<SessionProgress> m_offer;
    Subscription m_subscription;
};

} // namespace kinu
