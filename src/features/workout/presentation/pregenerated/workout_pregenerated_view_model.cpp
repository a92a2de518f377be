/*
 * Turns the pre-made workouts state into list models and a body choice for the screen, and turns a
 * tap on a row into a selected workout and a navigation. Once attached, the view model listens to
 * the controller, and each state goes through show(), which picks loading, error or content.
 * Content fills the lists before the body is worked out and reported. Taps come back as a list and
 * a row, which open() checks against the lists held here before it reads a template id.
 */
#include "workout_pregenerated_view_model.h"

#include "route_provider.h"
#include "router.h"
#include "selected_workout_id.h"
#include "workout_pregenerated_controller.h"
#include "workout_routes.h"

namespace kinu {

WorkoutPregeneratedViewModel::WorkoutPregeneratedViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_recommended(templateRoles(), templateIdentity()),
      m_workouts(templateRoles(), templateIdentity()),
      m_categories({{"heading", [](const CategoryRow &c) { return QVariant(c.category.name.toUpper()); }},
                    {"name", [](const CategoryRow &c) { return QVariant(c.category.name); }},
                    {"workouts", [](const CategoryRow &c) { return QVariant::fromValue(c.workouts); }}}),
      m_categoryWorkouts(this, [](QObject *parent) { return new TemplateRows(templateRoles(), templateIdentity(), parent); })
{
}

QList<WorkoutPregeneratedViewModel::TemplateRows::Role> WorkoutPregeneratedViewModel::templateRoles()
{
    return {{"templateId", [](const WorkoutTemplate &t) { return QVariant(t.id); }},
            {"name", [](const WorkoutTemplate &t) { return QVariant(t.name); }},
            {"linkToImage", [](const WorkoutTemplate &t) { return QVariant(t.linkToImage); }},
            {"description", [](const WorkoutTemplate &t) { return QVariant(t.description); }},
            {"durationText", [](const WorkoutTemplate &t) { return QVariant(QStringLiteral("%1 min").arg(t.duration)); }}};
}

WorkoutPregeneratedViewModel::TemplateRows::Identity WorkoutPregeneratedViewModel::templateIdentity()
{
    return [](const WorkoutTemplate &t) { return QVariant(t.id); };
}

void WorkoutPregeneratedViewModel::onAttached()
{
    // The callback captures this, so the subscription is held as a member and not as a local of
    // this method.
    m_subscription = container().listen(
        workoutPregeneratedControllerProvider,
        [this](const auto &, const AsyncValue<WorkoutPregeneratedState> &next) { show(next); }, true);
}

void WorkoutPregeneratedViewModel::show(const AsyncValue<WorkoutPregeneratedState> &state)
{
    // New host categories load afresh: the placeholder shows until the new lists are in.
    if (state.isLoading() || state.isRefreshing()) {
        setStatus(Loading);
    } else if (state.hasError()) {
        setStatus(Error, state.errorMessage());
    } else {
        // Loading and error are ruled out above, so the value is dereferenced without a further
        // check. Lists and body are all set before contentChanged, so a binding that rereads the
        // body finds the matching rows in place.
        const WorkoutPregeneratedState &shown = *state.value();
        m_recommended.setRows(shown.recommendedWorkouts);
        m_workouts.setRows(shown.workouts);
        showCategories(shown.categoriesWithWorkouts);
        m_body = bodyFor(shown);
        emit contentChanged();
        setStatus(Data);
    }
}

void WorkoutPregeneratedViewModel::showCategories(const QList<WorkoutCategory> &categories)
{
    QList<CategoryRow> rows;
    QList<int> keys;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        // Child models are keyed by position and not by category: when three categories become
        // two, models 0 and 1 get new rows and the one at 2 is no longer wanted.
        TemplateRows *workouts = m_categoryWorkouts.modelFor(int(i));
        workouts->setRows(categories.at(i).workoutTemplates);
        rows << CategoryRow{categories.at(i), workouts};
        keys << int(i);
    }
    // The new rows go in before the surplus child models are let go, so no listed category still
    // points to a dropped one.
    m_categories.setRows(rows);
    m_categoryWorkouts.keepOnly(keys);
}

WorkoutPregeneratedViewModel::Body WorkoutPregeneratedViewModel::bodyFor(const WorkoutPregeneratedState &state)
{
    if (state.recommendedWorkouts.isEmpty() && state.categoriesWithWorkouts.isEmpty() && state.workouts.isEmpty())
        return EmptyBody;
    // All templates take precedence: 2 recommended and 10 workouts give the grid, while 2
    // recommended and no workouts give the recommended list with the categories.
    if (!state.workouts.isEmpty())
        return GridBody;
    return RecommendedAndCategoriesBody;
}

void WorkoutPregeneratedViewModel::open(ListModelBase *list, int row)
{
    // The categories list is not accepted, since its rows are categories and not templates. The
    // cast below relies on this check: the list is read as template rows only once it is known to
    // be one of ours.
    const bool ours = list == &m_recommended || list == &m_workouts || m_categoryWorkouts.holds(list);
    const auto *templates = static_cast<const TemplateRows *>(list);
    if (!isAttached() || !ours || row < 0 || row >= templates->count())
        return;
    select(templates->at(row).id);
}

void WorkoutPregeneratedViewModel::select(qint64 templateId)
{
    // The loading screen generates from the selected id, so it is set before the screen opens.
    container().notifier(selectedWorkoutIdProvider).select(templateId);
    container().read(routeProvider)->push(WorkoutRoutes::loading());
}

} // namespace kinu
