/*
 * Keeps a copy of the generated workout and derives from it the texts, the nested phase and
 * exercise rows and the media to prefetch. Each new workout enters through show(), which stores
 * the copy before it rebuilds rows and signals, so the getters and the rows describe the same
 * workout. The exercise count comes through a subscription of its own. The user's actions check
 * the status first, since the stored copy alone does not tell whether a workout is on display.
 */
#include "session_overview_view_model.h"

#include "list_text.h"
#include "logging.h"
#include "media_address.h"
#include "media_cache_provider.h"
#include "plexo_session_loading_controller.h"
#include "route_provider.h"
#include "string_extension.h"
#include "usage_data_manager.h"
#include "workout_media.h"
#include "workout_routes.h"

#include <QUrl>

namespace kinu {

SessionOverviewViewModel::SessionOverviewViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_blocks({{"name", [](const BlockRow &b) { return QVariant(b.block.blockName.toUpper()); }},
                {"exercises", [](const BlockRow &b) { return QVariant::fromValue(b.exercises); }}}),
      m_blockExercises(this, [](QObject *parent) {
          return new ExerciseRows({{"name", [](const WorkoutExercise &e) { return QVariant(e.exerciseData.name); }},
                                   {"imageUrl", [](const WorkoutExercise &e) { return QVariant(e.exerciseData.exerciseImageUrl); }},
                                   {"videoUrl", [](const WorkoutExercise &e) { return QVariant(e.exerciseData.exerciseVideoUrl); }}},
                                  {}, parent);
      })
{
}

void SessionOverviewViewModel::onAttached()
{
    // Observing the controller also keeps it, and with it the workout, from being released once
    // the loading screen has gone.
    m_workoutSubscription = container().listen(
        plexoSessionLoadingControllerProvider, [this](const auto &, const AsyncValue<Workout> &next) { show(next); }, true);
    // The count can arrive before or after the workout it belongs to, so it signals a content
    // change itself.
    m_countSubscription = container().listen(
        totalWorkoutExercisesCountProvider,
        [this](const int &, const int &count) {
            m_exerciseCount = count;
            emit contentChanged();
        },
        true);
}

void SessionOverviewViewModel::show(const AsyncValue<Workout> &workout)
{
    // The value is tested before the error, so a refresh or a failure that still carries a workout
    // leaves the overview on display.
    if (!workout.hasValue()) {
        // The overview opens only with a workout; without one (an error while refreshing) there is nothing to show.
        if (workout.hasError())
            setStatus(Error, workout.errorMessage());
        else
            setStatus(Loading);
        return;
    }
    // Must be worked out before m_workout is overwritten. The status is part of it so that the
    // first workout always reaches the prefetch below, even if it equals the default one.
    const bool sameWorkout = status() == Data && m_workout == *workout.value();
    m_workout = *workout.value();
    showBlocks();
    emit contentChanged();
    // Set after the rows and texts are in place, so a page that appears on Data finds its content
    // ready.
    setStatus(Data);
    if (sameWorkout)
        return;
    // Fetched in the background, sharing any transfer the screen starts itself; one that fails is fetched again
    // when the session needs the file.
    const auto cache = container().read(mediaCacheProvider);
    // An entry that yields no address is skipped and the rest are still fetched.
    for (const QString &url : mediaUrlsOf(m_workout))
        if (const auto address = mediaAddress(url))
            cache->prefetch(*address);
}

QString SessionOverviewViewModel::areaOfBody() const
{
    return body().workoutAreaOfBody.toUpper();
}

QString SessionOverviewViewModel::workoutName() const
{
    return StringExtension::toTitleCase(body().workoutName);
}

QString SessionOverviewViewModel::durationText() const
{
    return QString::number(body().workoutDuration) + QStringLiteral(" minutes");
}

QString SessionOverviewViewModel::exercisesText() const
{
    return QString::number(m_exerciseCount) + QStringLiteral(" exercises");
}

QString SessionOverviewViewModel::modality() const
{
    return body().workoutModality;
}

QString SessionOverviewViewModel::equipmentText() const
{
    return body().requiredEquipmentLabels.isEmpty() ? QStringLiteral("None") : addBreakLinesToList(body().requiredEquipmentLabels);
}

QString SessionOverviewViewModel::description() const
{
    return body().workoutDescription;
}

void SessionOverviewViewModel::showBlocks()
{
    QList<BlockRow> rows;
    QList<int> keys;
    for (const WorkoutBlock &block : body().workoutBlocks) {
        // The number of rows so far is the phase's position: three phases give the keys 0, 1 and
        // 2. If the next workout has two, only 0 and 1 are kept, and the model for 2 is dropped
        // after setRows() has removed the row that used it.
        const int position = int(rows.size());
        ExerciseRows *exercises = m_blockExercises.modelFor(position);
        exercises->setRows(block.workoutExercises);
        rows << BlockRow{block, exercises};
        keys << position;
    }
    m_blocks.setRows(rows);
    m_blockExercises.keepOnly(keys);
}

void SessionOverviewViewModel::showVideoDialog(int blockIndex, int exerciseIndex)
{
    const auto &blocks = body().workoutBlocks;
    // A stored workout can outlive the Data status, so valid indexes are not enough. The phase
    // index is checked before it is used to look up the exercise count.
    if (status() != Data || blockIndex < 0 || blockIndex >= blocks.size() || exerciseIndex < 0
        || exerciseIndex >= blocks.at(blockIndex).workoutExercises.size())
        return;
    const ExerciseData &exercise = blocks.at(blockIndex).workoutExercises.at(exerciseIndex).exerciseData;
    // Name and address are copied, so an open dialog keeps its exercise when a new workout
    // replaces m_workout.
    m_videoDialogName = exercise.name;
    m_videoDialogUrl = exercise.exerciseVideoUrl;
    m_videoDialogShown = true;
    emit videoDialogChanged();
}

void SessionOverviewViewModel::closeVideoDialog()
{
    // Closing a closed dialog signals nothing. The name and address stay set after closing; only
    // the flag says whether they are on display.
    if (!m_videoDialogShown)
        return;
    m_videoDialogShown = false;
    emit videoDialogChanged();
}

void SessionOverviewViewModel::getStarted()
{
    if (!isAttached() || status() != Data)
        return;
    container().notifier(usageDataManagerProvider).incrementWorkoutsStarted();
    container().read(routeProvider)->push(WorkoutRoutes::session());
}

} // namespace kinu
