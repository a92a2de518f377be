#pragma once

#include "child_list_models.h"
#include "container.h"
#include "screen_view_model.h"
#include "typed_list_model.h"
#include "workout_pregenerated_state.h"

namespace kinu {

// The pre-made workouts screen ("/minis"): which body it shows and the templates in it.
//
// Template rows (recommended, workouts, and each category's workouts) have the roles templateId, name,
// linkToImage, description and durationText ("15 min"). Each item on screen takes its template from the roles of
// its own row, so the template an item shows and starts is always the one of its place in the list.
// categories: one row per category with the roles heading (the name in upper case), name and workouts (the
// category's templates, a list model of its own that lives as long as the row).
class WorkoutPregeneratedViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Body body READ body NOTIFY contentChanged)
    Q_PROPERTY(kinu::ListModelBase *recommended READ recommended CONSTANT)
    Q_PROPERTY(kinu::ListModelBase *categories READ categories CONSTANT)
    Q_PROPERTY(kinu::ListModelBase *workouts READ workouts CONSTANT)
public:
    // What shows under the title: nothing to show at all; the grid of all templates; or the recommended list
    // followed by the categories.
    enum Body { EmptyBody, GridBody, RecommendedAndCategoriesBody };
    Q_ENUM(Body)

    explicit WorkoutPregeneratedViewModel(QObject *parent = nullptr);

    Body body() const { return m_body; }
    ListModelBase *recommended() { return &m_recommended; }
    ListModelBase *categories() { return &m_categories; }
    ListModelBase *workouts() { return &m_workouts; }

    // A tap on a template, named by the list it is shown in (recommended, workouts or a category's) and its row
    // there, so its 64-bit id never passes through QML: it becomes the selected workout, then the loading screen
    // opens to generate it. A list or row that is not one of this screen's is ignored.
    Q_INVOKABLE void open(kinu::ListModelBase *list, int row);

    static Body bodyFor(const WorkoutPregeneratedState &state);

signals:
    void contentChanged();

protected:
    void onAttached() override;

private:
    using TemplateRows = TypedListModel<WorkoutTemplate>;
    // A category as listed, with the model that lists its templates.
    struct CategoryRow {
        WorkoutCategory category;
        ListModelBase *workouts = nullptr;
        bool operator==(const CategoryRow &) const = default;
    };

    void select(qint64 templateId);
    void show(const AsyncValue<WorkoutPregeneratedState> &state);
    void showCategories(const QList<WorkoutCategory> &categories);
    static QList<TemplateRows::Role> templateRoles();
    static TemplateRows::Identity templateIdentity();

    Body m_body = EmptyBody;
    TemplateRows m_recommended;
    TemplateRows m_workouts;
    TypedListModel<CategoryRow> m_categories;
    ChildListModels<TemplateRows, int> m_categoryWorkouts; // by the category's position
    Subscription m_subscription;
};

} // namespace kinu
