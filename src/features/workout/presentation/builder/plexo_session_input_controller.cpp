/*
 * Turns the backend's choices into four questions, keeps the user's marks in them and reads the
 * marks out as query parameters. The question list is the controller's whole state: build() loads
 * it, a toggle puts a changed copy in its place, and the getters give empty parameters while there
 * is no list. The work on a list is done by functions that take one and return a new result, with
 * questions recognised by their id.
 */
#include "plexo_session_input_controller.h"

#include "workout_repository.h"

namespace kinu {

namespace {

// The repository is taken by value, so the coroutine's own share keeps it alive across both
// awaits. The fetches run one after the other, and if either throws, no questions are made.
QCoro::Task<QList<WorkoutQuestion>> loadQuestions(std::shared_ptr<IWorkoutRepository> repository)
{
    const TemplateAttributes attributes = co_await repository->fetchTemplateAttributes();
    const QList<Equipment> equipment = co_await repository->fetchEquipment();
    co_return PlexoSessionInputController::questionsFor(attributes, equipment);
}

// An answer's id is its position in `values`, so it is unique only within its question. With the
// suffix " min", the values 20 and 30 become ids 0 and 1, described as "20 min" and "30 min" but
// still valued "20" and "30".
QList<QuestionAnswer> choices(int questionId, const QStringList &values, const QString &suffix = {})
{
    QList<QuestionAnswer> answers;
    for (int i = 0; i < values.size(); ++i)
        answers << QuestionAnswer{i, questionId, values.at(i) + suffix, values.at(i), false};
    return answers;
}

// Follows the order of the answers, not the order in which the user chose them.
QString answersSelectedOf(const QList<QuestionAnswer> &answers)
{
    QStringList descriptions;
    for (const QuestionAnswer &a : answers)
        if (a.selected)
            descriptions << a.description;
    return descriptions.join(QLatin1Char('\n'));
}

} // namespace

QCoro::Task<QList<WorkoutQuestion>> PlexoSessionInputController::build(Ref &ref)
{
    // Not a coroutine itself: it hands on the task, so neither `ref` nor the controller is needed
    // once the loading waits.
    return loadQuestions(ref.watch(workoutRepositoryProvider));
}

QList<WorkoutQuestion> PlexoSessionInputController::questionsFor(const TemplateAttributes &attributes, const QList<Equipment> &equipment)
{
    QStringList durations;
    for (int minutes : attributes.duration)
        durations << QString::number(minutes);
    // Equipment keeps its own id instead of a list position, because selectedEquipmentOf() sends
    // that id.
    QList<QuestionAnswer> equipmentAnswers;
    for (const Equipment &e : equipment)
        equipmentAnswers << QuestionAnswer{e.id, EquipmentQuestion, e.label, e.label, false};

    const QString areaPrompt = QStringLiteral("Choose what area to work on this session:");
    // The values fill WorkoutQuestion by position, so a change in the order of its members has to
    // be repeated here. Equipment is the only question marked as multiple choice.
    return {
        {Time, QStringLiteral("Select the length of your session:"), choices(Time, durations, QStringLiteral(" min")), false, false,
         QStringLiteral("Time"), QStringLiteral("assets/clock_icon.svg"), QString()},
        {EquipmentQuestion, QStringLiteral("Select the equipment available to you."), equipmentAnswers, false, true,
         QStringLiteral("Equipment"), QStringLiteral("assets/weight_icon.svg"), QString()},
        {BodyArea, areaPrompt, choices(BodyArea, attributes.areaOfBody), false, false, QStringLiteral("Body Area"),
         QStringLiteral("assets/icon_body.svg"), QString()},
        {Focus, areaPrompt, choices(Focus, attributes.modality), false, false, QStringLiteral("Focus"),
         QStringLiteral("assets/type_icon.svg"), QString()},
    };
}

// The chosen answer flips; the others in its question are kept for multiple choice and cleared
// otherwise. With "30 min" selected in a single choice, choosing "45 min" leaves only that one,
// and choosing it again leaves none. The mode is the caller's argument, not the question's own
// multipleChoice flag.
QList<WorkoutQuestion> PlexoSessionInputController::toggled(const QList<WorkoutQuestion> &questions, const QuestionAnswer &answer,
                                                            bool multipleChoice)
{
    QList<WorkoutQuestion> next;
    for (const WorkoutQuestion &q : questions) {
        // The question has to match before answer ids are compared: id 0 can occur in several
        // questions, and they would all flip together.
        if (q.id != answer.questionId) {
            next << q;
            continue;
        }
        QList<QuestionAnswer> answers;
        for (const QuestionAnswer &a : q.answers) {
            // Flips the flag held in the list, not the one in `answer`, so an outdated copy from
            // the caller still toggles correctly.
            if (a.id == answer.id)
                answers << a.copyWith(&QuestionAnswer::selected, !a.selected);
            else
                answers << (multipleChoice ? a : a.copyWith(&QuestionAnswer::selected, false));
        }
        // The summary is rebuilt in the same copy as the answers, so the two cannot drift apart;
        // the question is also collapsed, in multiple choice too.
        next << q.copyWith(&WorkoutQuestion::answers, answers, &WorkoutQuestion::expanded, false, &WorkoutQuestion::answersSelected,
                           answersSelectedOf(answers));
    }
    return next;
}

QueryParams PlexoSessionInputController::selectedOf(const QList<WorkoutQuestion> &questions)
{
    // Equipment has no key here, so its answers are passed over; selectedEquipmentOf() reads them.
    static const QHash<int, QString> keys{{Time, QStringLiteral("duration")}, {BodyArea, QStringLiteral("area_of_body")},
                                          {Focus, QStringLiteral("modality")}};
    QueryParams chosen;
    // Lets a key in only once: if two answers of one question are selected, the first in list
    // order is sent and the later one dropped.
    const auto has = [&](const QString &key) {
        return std::any_of(chosen.cbegin(), chosen.cend(), [&](const auto &entry) { return entry.first == key; });
    };
    for (const WorkoutQuestion &q : questions)
        for (const QuestionAnswer &a : q.answers)
            if (a.selected && keys.contains(a.questionId) && !has(keys.value(a.questionId)))
                chosen.append({keys.value(a.questionId), a.value});
    return chosen;
}

// The id stands in both key and value, which keeps the keys distinct: ids 3 and 7 give
// available_equipment[3]=3 and available_equipment[7]=7.
QueryParams PlexoSessionInputController::selectedEquipmentOf(const QList<WorkoutQuestion> &questions)
{
    QueryParams chosen;
    for (const WorkoutQuestion &q : questions)
        if (q.id == EquipmentQuestion)
            for (const QuestionAnswer &a : q.answers)
                if (a.selected)
                    chosen.append({QStringLiteral("available_equipment[%1]").arg(a.id), QString::number(a.id)});
    return chosen;
}

bool PlexoSessionInputController::isValid(const QList<WorkoutQuestion> &questions)
{
    qsizetype selectedCount = 0;
    for (const WorkoutQuestion &q : questions)
        selectedCount += std::count_if(q.answers.cbegin(), q.answers.cend(), [](const QuestionAnswer &a) { return a.selected; });
    return selectedCount >= questions.size();
}

// The pointer leads into the current state and owns nothing, so it is for immediate reading and
// must not be kept across a setState().
const QList<WorkoutQuestion> *PlexoSessionInputController::questions() const
{
    if (!hasState() || !state().hasValue())
        return nullptr;
    return &*state().value();
}

void PlexoSessionInputController::toggleAnswer(const QuestionAnswer &answer, bool multipleChoice)
{
    // A toggle during a load or refresh is dropped, since the list about to arrive would replace
    // the one just marked.
    if (!hasState() || !state().hasValue() || state().isLoading() || state().isRefreshing())
        return;
    setState(AsyncValue<QList<WorkoutQuestion>>::data(toggled(*state().value(), answer, multipleChoice)));
}

QueryParams PlexoSessionInputController::selected() const
{
    // Null gives empty parameters, the same result as a loaded list without marks, so callers
    // cannot tell the two apart from this.
    const auto *list = questions();
    return list ? selectedOf(*list) : QueryParams{};
}

QueryParams PlexoSessionInputController::selectedEquipment() const
{
    const auto *list = questions();
    return list ? selectedEquipmentOf(*list) : QueryParams{};
}

} // namespace kinu
