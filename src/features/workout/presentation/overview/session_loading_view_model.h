#pragma once

#include "container.h"
#include "screen_view_model.h"
#include "workout.h"

namespace kinu {

// The loading screen between a choice and the overview: loading while the workout is generated; once it is
// there the screen replaces itself with the overview (so going back from the overview skips it); on any failure
// the fixed message and "GO BACK".
class SessionLoadingViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SessionLoadingViewModel(QObject *parent = nullptr);

    // What the screen says on failure (its errorMessage), whatever the failure was.
    static QString failureText() { return QStringLiteral("Workout not found with attributes selected"); }
    // "GO BACK": back to the screen that opened the loading screen.
    Q_INVOKABLE void goBack();

protected:
    void onAttached() override;

private:
    void show(const AsyncValue<Workout> &workout);

    Subscription m_subscription;
    bool m_movedOn = false;
};

} // namespace kinu
