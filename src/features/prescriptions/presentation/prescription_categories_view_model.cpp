#include "prescription_categories_view_model.h"

#include "prescription_categories_controller.h"
#include "prescription_overview_controller.h"
#include "prescriptions_routes.h"
#include "route_provider.h"
#include "selected_prescribed_exercise_index.h"
#include "usage_data_manager.h"

#include <QVariantList>

namespace kinu {

namespace {
QVariant exerciseItems(const BodySegmentExercise &segment)
{
    QVariantList items;
    for (const PrescribedExercise &e : segment.prescribedExecises)
        items << QVariantMap{{"exerciseId", e.id}, {"name", e.name}, {"exerciseImage", e.exerciseImage}};
    return items;
}
} // namespace

PrescriptionCategoriesViewModel::PrescriptionCategoriesViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_segments({{"bodySegmentId", [](const BodySegmentExercise &s) { return QVariant(s.bodySegmentId); }},
                  {"heading", [](const BodySegmentExercise &s) { return QVariant(s.label.toUpper()); }},
                  {"exercises", exerciseItems}},
                 [](const BodySegmentExercise &s) { return QVariant(s.bodySegmentId); })
{
}

void PrescriptionCategoriesViewModel::onAttached()
{
    m_subscription = container().listen(
        prescriptionCategoriesControllerProvider,
        [this](const auto &, const AsyncValue<QList<BodySegmentExercise>> &next) { show(next); }, true);
}

void PrescriptionCategoriesViewModel::show(const AsyncValue<QList<BodySegmentExercise>> &state)
{
    if (state.isLoading() || state.isRefreshing()) {
        setStatus(Loading);
    } else if (state.hasError()) {
        setStatus(Error, state.errorMessage());
    } else {
        m_segments.setRows(*state.value());
        emit contentChanged();
        setStatus(Data);
    }
}

void PrescriptionCategoriesViewModel::openExercise(int bodySegmentId, int exerciseId)
{
    if (!isAttached() || status() != Data)
        return;
    // The player is built afresh from the pick even when the same exercise is picked again: an equal selection
    // would not rebuild it, and what it kept from the last visit has stopped.
    container().invalidate(prescriptionOverviewControllerProvider);
    container().notifier(selectedPrescribedExerciseIndexProvider).select(bodySegmentId, exerciseId);
    container().read(routeProvider)->push(PrescriptionsRoutes::overview());
    container().notifier(usageDataManagerProvider).incrementExercisesViewed();
}

} // namespace kinu
