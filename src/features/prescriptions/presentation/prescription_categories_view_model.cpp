/*
 * Turns the loaded prescriptions into a two-level list and a tap on an exercise into a start of
 * the player. Once attached, it listens to the categories provider, and each state goes through
 * show(), which sets the status and, for data, refills the rows. openExercise() works the other
 * way: it writes the selection that the player's build() looks up, then pushes the player's route.
 */
#include "prescription_categories_view_model.h"

#include "prescription_categories_controller.h"
#include "prescription_overview_controller.h"
#include "prescriptions_routes.h"
#include "route_provider.h"
#include "selected_prescribed_exercise_index.h"
#include "usage_data_manager.h"

namespace kinu {

PrescriptionCategoriesViewModel::PrescriptionCategoriesViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_segments({{"bodySegmentId", [](const SegmentRow &s) { return QVariant(s.segment.bodySegmentId); }},
                  {"heading", [](const SegmentRow &s) { return QVariant(s.segment.label.toUpper()); }},
                  {"exercises", [](const SegmentRow &s) { return QVariant::fromValue(s.exercises); }}},
                 [](const SegmentRow &s) { return QVariant(s.segment.bodySegmentId); }),
      m_exercises(this, [](QObject *parent) {
          return new ExerciseRows({{"exerciseId", [](const PrescribedExercise &e) { return QVariant(e.id); }},
                                   {"name", [](const PrescribedExercise &e) { return QVariant(e.name); }},
                                   {"exerciseImage", [](const PrescribedExercise &e) { return QVariant(e.exerciseImage); }}},
                                  {}, parent);
      })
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
    // Tested before the error and the value, so a refresh shows as loading even if the state also
    // holds either of them.
    if (state.isLoading() || state.isRefreshing()) {
        setStatus(Loading);
    } else if (state.hasError()) {
        setStatus(Error, state.errorMessage());
    } else {
        QList<SegmentRow> rows;
        QList<int> keys;
        for (const BodySegmentExercise &segment : *state.value()) {
            // The child model is found by segment id and filled before the row pointing to it is
            // listed.
            ExerciseRows *exercises = m_exercises.modelFor(segment.bodySegmentId);
            exercises->setRows(segment.prescribedExecises);
            rows << SegmentRow{segment, exercises};
            keys << segment.bodySegmentId;
        }
        m_segments.setRows(rows);
        // Must follow setRows(): until then the old rows are still listed, and they may point to
        // child models of segments that have gone.
        m_exercises.keepOnly(keys);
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
    // The selection has to stand before the route opens, because the player's build() throws when
    // no pick is made.
    container().notifier(selectedPrescribedExerciseIndexProvider).select(bodySegmentId, exerciseId);
    container().read(routeProvider)->push(PrescriptionsRoutes::overview());
    container().notifier(usageDataManagerProvider).incrementExercisesViewed();
}

} // namespace kinu
