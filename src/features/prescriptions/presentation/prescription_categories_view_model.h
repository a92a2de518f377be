#pragma once

#include "body_segment_exercise.h"
#include "child_list_models.h"
#include "container.h"
#include "screen_view_model.h"
#include "typed_list_model.h"

namespace kinu {

// The prescriptions screen ("/prescriptions"): the user's body segments that have prescribed exercises, each with
// its exercises in a row.
//
// segments: one row per segment with the roles bodySegmentId, heading (the label in capitals) and exercises (the
// segment's exercises, a list model of its own with the roles exerciseId, name and exerciseImage, that lives as long
// as the segment's row). Each exercise item takes its exercise from its own row, so the exercise an item shows is
// always the one it opens.
class PrescriptionCategoriesViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kinu::ListModelBase *segments READ segments CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY contentChanged)
    Q_PROPERTY(bool footerHasShadow READ footerHasShadow NOTIFY contentChanged)
public:
    explicit PrescriptionCategoriesViewModel(QObject *parent = nullptr);

    ListModelBase *segments() { return &m_segments; }
    bool empty() const { return m_segments.count() == 0; }
    // The footer lifts itself off the list only when the list is long (more than two segments).
    bool footerHasShadow() const { return m_segments.count() > 2; }

    // A tap on an exercise: it becomes the selection, the player opens on it, and one more exercise counts as
    // viewed (every tap counts, also on the same exercise again).
    Q_INVOKABLE void openExercise(int bodySegmentId, int exerciseId);

signals:
    void contentChanged();

protected:
    void onAttached() override;

private:
    using ExerciseRows = TypedListModel<PrescribedExercise>;
    // A segment as listed, with the model that lists its exercises.
    struct SegmentRow {
        BodySegmentExercise segment;
        ListModelBase *exercises = nullptr;
        bool operator==(const SegmentRow &) const = default;
    };

    void show(const AsyncValue<QList<BodySegmentExercise>> &state);

    TypedListModel<SegmentRow> m_segments;
    ChildListModels<ExerciseRows, int> m_exercises;
    Subscription m_subscription;
};

} // namespace kinu
