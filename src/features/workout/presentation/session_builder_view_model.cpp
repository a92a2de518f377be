/*
 * Shows the session builder's questions and passes the answers on. Both subscriptions start in
 * onAttached: one rebuilds the maps QML reads, the other keeps the build button's state. A tap
 * changes nothing here; it goes to the input controller, and the changed list returns through
 * show().
 */
#include "session_builder_view_model.h"

#include "plexo_session_input_controller.h"
#include "plexo_session_loading_controller.h"
#include "route_provider.h"
#include "selected_workout_id.h"
#include "workout_routes.h"

#include <QSize>

namespace kinu {

namespace {

// The caller decides enabled, since it depends on the question before this one.
QVariantMap mapOf(const WorkoutQuestion &q, bool enabled)
{
    QVariantList answers;
    for (const QuestionAnswer &a : q.answers)
        answers << QVariantMap{{"description", a.description}, {"selected", a.selected}};
    const QSize button = SessionBuilderViewModel::answerButtonSize(q.type);
    return {{"questionId", q.id},
            {"type", q.type},
            {"question", q.question},
            {"icon", q.icon},
            {"answersSelected", q.answersSelected},
            {"answered", !q.answersSelected.isEmpty()},
            {"enabled", enabled},
            {"multipleChoice", q.multipleChoice},
            {"buttonWidth", button.width()},
            {"buttonHeight", button.height()},
            {"answers", answers}};
}

} // namespace

SessionBuilderViewModel::SessionBuilderViewModel(QObject *parent) : ScreenViewModel(parent) {}

void SessionBuilderViewModel::onAttached()
{
    m_questionsSubscription = container().listen(
        plexoSessionInputControllerProvider,
        [this](const auto &, const AsyncValue<QList<WorkoutQuestion>> &next) { show(next); }, true);
    m_validSubscription = container().listen(
        validWorkoutPlexoProvider,
        [this](const bool &, const bool &valid) {
            // The default is already false, so a first value of false emits nothing.
            if (m_buildEnabled == valid)
                return;
            m_buildEnabled = valid;
            emit buildEnabledChanged();
        },
        true);
}

void SessionBuilderViewModel::show(const AsyncValue<QList<WorkoutQuestion>> &questions)
{
    // Tested first, so a refresh shows as loading even if an earlier value is still there.
    if (questions.isLoading() || questions.isRefreshing()) {
        setStatus(Loading);
        return;
    }
    if (questions.hasError()) {
        setStatus(Error, questions.errorMessage());
        return;
    }
    m_questions = *questions.value();
    m_questionMaps.clear();
    // Only the question directly before counts. With just the first of three answered, the first
    // two can be opened and the third cannot.
    for (qsizetype i = 0; i < m_questions.size(); ++i)
        m_questionMaps << mapOf(m_questions.at(i), i == 0 || !m_questions.at(i - 1).answersSelected.isEmpty());
    emit questionsChanged();
    setStatus(Data);
}

void SessionBuilderViewModel::toggleAnswer(int questionIndex, int answerIndex)
{
    // The indexes come from QML and may refer to a list that has since been replaced.
    if (!isAttached() || status() != Data || questionIndex < 0 || questionIndex >= m_questions.size())
        return;
    const WorkoutQuestion &question = m_questions.at(questionIndex);
    if (answerIndex < 0 || answerIndex >= question.answers.size())
        return;
    container().notifier(plexoSessionInputControllerProvider).toggleAnswer(question.answers.at(answerIndex), question.multipleChoice);
}

void SessionBuilderViewModel::buildSession()
{
    if (!isAttached() || status() != Data || !m_buildEnabled)
        return;
    ++m_buildCounter;
    emit buildCounterChanged();
    // Both are dropped before the push, so the loading screen does not start from the previous
    // workout.
    container().invalidate(selectedWorkoutIdProvider);
    container().invalidate(plexoSessionLoadingControllerProvider);
    container().read(routeProvider)->push(WorkoutRoutes::loading());
}

// Types match exactly, including case; an unknown one gets the square 75 by 75 button.
QSize SessionBuilderViewModel::answerButtonSize(const QString &type)
{
    if (type == QLatin1String("Equipment"))
        return {140, 40};
    if (type == QLatin1String("Body Area"))
        return {350, 53};
    if (type == QLatin1String("Focus"))
        return {93, 166};
    return {75, 75};
}

} // namespace kinu
