/*
 * Turns the controller's question list into row models for the page, and the page's taps into
 * calls on the controller. State runs in a loop: toggleAnswer() only forwards the tapped answer,
 * and the changed list comes back through the subscription to show(), which rebuilds every row
 * from it. Whether a session can be built arrives separately, from a provider that follows the
 * same list. Row indexes sent by the page are resolved against the copy that show() stored last.
 */
#include "session_builder_view_model.h"

#include "plexo_session_input_controller.h"
#include "plexo_session_loading_controller.h"
#include "route_provider.h"
#include "selected_workout_id.h"
#include "workout_routes.h"

#include <QSize>

namespace kinu {

// The last function handed to m_questionRows yields the question's id, the same number that keys
// its answer model in m_answers.
SessionBuilderViewModel::SessionBuilderViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_questionRows({{"questionId", [](const QuestionRow &r) { return QVariant(r.question.id); }},
                      {"type", [](const QuestionRow &r) { return QVariant(r.question.type); }},
                      {"question", [](const QuestionRow &r) { return QVariant(r.question.question); }},
                      {"icon", [](const QuestionRow &r) { return QVariant(r.question.icon); }},
                      {"answersSelected", [](const QuestionRow &r) { return QVariant(r.question.answersSelected); }},
                      {"answered", [](const QuestionRow &r) { return QVariant(!r.question.answersSelected.isEmpty()); }},
                      {"enabled", [](const QuestionRow &r) { return QVariant(r.enabled); }},
                      {"multipleChoice", [](const QuestionRow &r) { return QVariant(r.question.multipleChoice); }},
                      {"buttonWidth", [](const QuestionRow &r) { return QVariant(answerButtonSize(r.question.type).width()); }},
                      {"buttonHeight", [](const QuestionRow &r) { return QVariant(answerButtonSize(r.question.type).height()); }},
                      {"answers", [](const QuestionRow &r) { return QVariant::fromValue(r.answers); }}},
                     [](const QuestionRow &r) { return QVariant(r.question.id); }),
      m_answers(this, [](QObject *parent) {
          return new AnswerRows({{"description", [](const QuestionAnswer &a) { return QVariant(a.description); }},
                                 {"selected", [](const QuestionAnswer &a) { return QVariant(a.selected); }}},
                                {}, parent);
      })
{
}

void SessionBuilderViewModel::onAttached()
{
    m_questionsSubscription = container().listen(
        plexoSessionInputControllerProvider,
        [this](const auto &, const AsyncValue<QList<WorkoutQuestion>> &next) { show(next); }, true);
    m_validSubscription = container().listen(
        validWorkoutPlexoProvider,
        [this](const bool &, const bool &valid) {
            // Most taps leave validity as it was, so the signal is kept for real changes.
            if (m_buildEnabled == valid)
                return;
            m_buildEnabled = valid;
            emit buildEnabledChanged();
        },
        true);
}

void SessionBuilderViewModel::show(const AsyncValue<QList<WorkoutQuestion>> &questions)
{
    // Tested first, so a refresh that still carries an earlier list or error shows as loading.
    // m_questions keeps its old content meanwhile, which is why the tap handlers check the status.
    if (questions.isLoading() || questions.isRefreshing()) {
        setStatus(Loading);
        return;
    }
    if (questions.hasError()) {
        setStatus(Error, questions.errorMessage());
        return;
    }
    m_questions = *questions.value();
    QList<QuestionRow> rows;
    QList<int> keys;
    for (qsizetype i = 0; i < m_questions.size(); ++i) {
        const WorkoutQuestion &question = m_questions.at(i);
        AnswerRows *answers = m_answers.modelFor(question.id);
        answers->setRows(question.answers);
        // Only the direct predecessor counts. With question 0 answered and 1 not, tiles 0 and 1
        // are enabled and 2 is not; if 0 is then cleared while 1 has an answer, 1 closes but 2
        // stays enabled.
        rows << QuestionRow{question, i == 0 || !m_questions.at(i - 1).answersSelected.isEmpty(), answers};
        keys << question.id;
    }
    // The new rows go in before keepOnly() runs, so no row still points to an answer model that is
    // dropped.
    m_questionRows.setRows(rows);
    m_answers.keepOnly(keys);
    setStatus(Data);
}

void SessionBuilderViewModel::toggleAnswer(int questionIndex, int answerIndex)
{
    if (!isAttached() || status() != Data || questionIndex < 0 || questionIndex >= m_questions.size())
        return;
    const WorkoutQuestion &question = m_questions.at(questionIndex);
    if (answerIndex < 0 || answerIndex >= question.answers.size())
        return;
    container().notifier(plexoSessionInputControllerProvider).toggleAnswer(question.answers.at(answerIndex), question.multipleChoice);
}

void SessionBuilderViewModel::buildSession()
{
    // m_buildEnabled alone does not prove there are answers: the provider is also true without a
    // list, as 0 answers are enough for 0 questions.
    if (!isAttached() || status() != Data || !m_buildEnabled)
        return;
    ++m_buildCounter;
    emit buildCounterChanged();
    // Both resets come before the push. A template id left from an earlier pick would win over the
    // answers, and a workout left in the loading controller would send the loading screen straight
    // on to the overview.
    container().invalidate(selectedWorkoutIdProvider);
    container().invalidate(plexoSessionLoadingControllerProvider);
    container().read(routeProvider)->push(WorkoutRoutes::loading());
}

QSize SessionBuilderViewModel::answerButtonSize(const QString &type)
{
    if (type == QLatin1String("Equipment"))
        return {140, 40};
    if (type == QLatin1String("Body Area"))
        return {350, 53};
    if (type == QLatin1String("Focus"))
        return {93, 166};
    // Types are compared exactly, including case and the space in "Body Area"; whatever matches
    // none of them gets this square button.
    return {75, 75};
}

} // namespace kinu
