#include "session_loading_view_model.h"

#include "plexo_session_loading_controller.h"
#include "route_provider.h"
#include "workout_routes.h"

namespace kinu {

SessionLoadingViewModel::SessionLoadingViewModel(QObject *parent) : ScreenViewModel(parent) {}

void SessionLoadingViewModel::onAttached()
{
    m_subscription = container().listen(
        plexoSessionLoadingControllerProvider, [this](const auto &, const AsyncValue<Workout> &next) { show(next); }, true);
}

void SessionLoadingViewModel::show(const AsyncValue<Workout> &workout)
{
    if (workout.hasValue() && !workout.isRefreshing()) {
        setStatus(Data);
        // Once only: the overview takes this screen's place in the history. Queued, so the page (and this view
        // model) is not replaced while the holder is still telling its listeners.
        if (!m_movedOn) {
            m_movedOn = true;
            QMetaObject::invokeMethod(
                this, [this] { container().read(routeProvider)->replace(WorkoutRoutes::overview()); }, Qt::QueuedConnection);
        }
    } else if (workout.hasError() && !workout.isRefreshing()) {
        setStatus(Error, failureText());
    } else {
        setStatus(Loading);
    }
}

void SessionLoadingViewModel::goBack()
{
    if (!isAttached())
        return;
    const auto router = container().read(routeProvider);
    if (router->canPop())
        router->pop();
}

} // namespace kinu
