#pragma once

#include "child_list_models.h"
#include "container.h"
#include "screen_view_model.h"
#include "typed_list_model.h"
#include "workout_question.h"

namespace kinu {

// The session builder's question screen: the four questions as expandable tiles, their answers, and
// "BUILD SESSION".
//
// questions: one row per question, in order, with the roles questionId, type, question (the prompt), icon,
// answersSelected, answered, enabled (the tile can be opened: the first always, a later one once the question
// before it is answered), multipleChoice, buttonWidth, buttonHeight, and answers (a list model of its own with the
// roles description and selected, that lives as long as the question's row). A tap changes only the rows it
// changes.
// buildCounter names the question list: "BUILD SESSION" raises it so the list comes back with every tile closed.
class SessionBuilderViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kinu::ListModelBase *questions READ questions CONSTANT)
    Q_PROPERTY(bool buildEnabled READ buildEnabled NOTIFY buildEnabledChanged)
    Q_PROPERTY(int buildCounter READ buildCounter NOTIFY buildCounterChanged)
public:
    explicit SessionBuilderViewModel(QObject *parent = nullptr);

    ListModelBase *questions() { return &m_questionRows; }
    bool buildEnabled() const { return m_buildEnabled; }
    int buildCounter() const { return m_buildCounter; }

    // A tap on an answer button.
    Q_INVOKABLE void toggleAnswer(int questionIndex, int answerIndex);
    // "BUILD SESSION": the loading screen generates a workout from the answers.
    Q_INVOKABLE void buildSession();

    // The size of an answer button for a question of this type.
    static QSize answerButtonSize(const QString &type);

signals:
    void buildEnabledChanged();
    void buildCounterChanged();

protected:
    void onAttached() override;

private:
    using AnswerRows = TypedListModel<QuestionAnswer>;
    // A question as its tile shows it, with the model that lists its answers.
    struct QuestionRow {
        WorkoutQuestion question;
        bool enabled = false;
        ListModelBase *answers = nullptr;
        bool operator==(const QuestionRow &) const = default;
    };

    void show(const AsyncValue<QList<WorkoutQuestion>> &questions);

    QList<WorkoutQuestion> m_questions;
    TypedListModel<QuestionRow> m_questionRows;
    ChildListModels<AnswerRows, int> m_answers; // by question id
    bool m_buildEnabled = false;
    int m_buildCounter = 0;
    Subscription m_questionsSubscription;
    Subscription m_validSubscription;
};

} // namespace kinu
