#pragma once

#include "container.h"
#include "screen_view_model.h"
#include "workout_question.h"

#include <QVariantList>

namespace kinu {

// The session builder's question screen: the four questions as expandable tiles, their answers, and
// "BUILD SESSION".
//
// questions: one map per question, in order: questionId, type, question (the prompt), icon, answersSelected,
// answered, enabled (the tile can be opened: the first always, a later one once the question before it is
// answered), multipleChoice, buttonWidth, buttonHeight, and answers (one map per answer: description, selected).
// buildCounter names the question list: "BUILD SESSION" raises it so the list comes back with every tile closed.
class SessionBuilderViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList questions READ questions NOTIFY questionsChanged)
    Q_PROPERTY(bool buildEnabled READ buildEnabled NOTIFY buildEnabledChanged)
    Q_PROPERTY(int buildCounter READ buildCounter NOTIFY buildCounterChanged)
public:
    explicit SessionBuilderViewModel(QObject *parent = nullptr);

    QVariantList questions() const { return m_questionMaps; }
    bool buildEnabled() const { return m_buildEnabled; }
    int buildCounter() const { return m_buildCounter; }

    // A tap on an answer button.
    Q_INVOKABLE void toggleAnswer(int questionIndex, int answerIndex);
    // "BUILD SESSION": the loading screen generates a workout from the answers.
    Q_INVOKABLE void buildSession();

    // The size of an answer button for a question of this type.
    static QSize answerButtonSize(const QString &type);

signals:
    void questionsChanged();
    void buildEnabledChanged();
    void buildCounterChanged();

protected:
    void onAttached() override;

private:
    void show(const AsyncValue<QList<WorkoutQuestion>> &questions);

    QList<WorkoutQuestion> m_questions;
    QVariantList m_questionMaps;
    bool m_buildEnabled = false;
    int m_buildCounter = 0;
    Subscription m_questionsSubscription;
    Subscription m_validSubscription;
};

} // namespace kinu
