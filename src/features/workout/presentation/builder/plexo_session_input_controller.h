#pragma once

#include "api_request.h"
#include "container.h"
#include "equipment.h"
#include "workout_question.h"
#include "workout_template.h"

#include <QList>

namespace kinu {

// The session builder's four questions (length, equipment, body area, focus) with the user's answers. Built from
// the backend's attributes and equipment; released when no screen observes it, and discarded by the loading
// controller two seconds after "BUILD SESSION", so the builder starts unanswered next time.
class PlexoSessionInputController : public AsyncNotifier<QList<WorkoutQuestion>> {
public:
    // The questions' ids, in the order they are asked.
    enum QuestionId { Time = 0, EquipmentQuestion = 1, BodyArea = 2, Focus = 3 };

    QCoro::Task<QList<WorkoutQuestion>> build(Ref &ref);

    // A tap on an answer: flips it; in a single-choice question every other answer is unselected. Only a loaded
    // question list changes.
    void toggleAnswer(const QuestionAnswer &answer, bool multipleChoice);
    // The chosen single-choice values as "duration", "area_of_body" and "modality", in that order, as answered.
    QueryParams selected() const;
    // One "available_equipment[<id>]" = "<id>" per selected piece of equipment, in the options' order.
    QueryParams selectedEquipment() const;

    // The four unanswered questions for these offers.
    static QList<WorkoutQuestion> questionsFor(const TemplateAttributes &attributes, const QList<Equipment> &equipment);
    static QList<WorkoutQuestion> toggled(const QList<WorkoutQuestion> &questions, const QuestionAnswer &answer, bool multipleChoice);
    static QueryParams selectedOf(const QList<WorkoutQuestion> &questions);
    static QueryParams selectedEquipmentOf(const QList<WorkoutQuestion> &questions);
    // Enough answers to build a session: at least as many selected answers, over all questions, as there are
    // questions (one length and three pieces of equipment are enough).
    static bool isValid(const QList<WorkoutQuestion> &questions);

private:
    const QList<WorkoutQuestion> *questions() const;
};

inline const NotifierProvider<PlexoSessionInputController> plexoSessionInputControllerProvider(
    "plexoSessionInputControllerProvider", Lifetime::AutoDispose);

// Whether "BUILD SESSION" is enabled, following the question list; true while there is no list (no button then).
inline const Provider<bool> validWorkoutPlexoProvider("validWorkoutPlexoProvider", Lifetime::AutoDispose, [](Ref &ref) {
    const AsyncValue<QList<WorkoutQuestion>> questions = ref.watch(plexoSessionInputControllerProvider);
    return PlexoSessionInputController::isValid(questions.value().value_or(QList<WorkoutQuestion>{}));
});

} // namespace kinu
