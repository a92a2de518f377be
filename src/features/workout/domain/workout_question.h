/*
 * Two plain records make up the session builder's form: a question owns its answers, and each
 * answer repeats its question's id, so an answer handed over alone can still be matched to its
 * place. Each record ties its members to their written keys in one field list. The marks live in
 * the answers' flags, while the question's summary text is a copy that has to be rebuilt whenever
 * a flag changes.
 */
#pragma once

#include "record.h"

#include <QList>
#include <QString>

namespace kinu {

// One option of a session-builder question. Built by the module; written with these keys.
struct QuestionAnswer {
    int id = 0;
    // Holds the id of the owning WorkoutQuestion. An answer's own id is not enough to find it,
    // because ids start again from 0 in several questions.
    int questionId = 0;
    QString description;
    // The bare choice that goes into the query, where description is the text to read: "30"
    // against "30 min".
    QString value;
    bool selected = false;

    static const auto &fields()
    {
        using R = QuestionAnswer;
        static const auto f = std::make_tuple(required("id", "id", &R::id),
                                              required("questionId", "question_id", &R::questionId),
                                              required("description", "description", &R::description),
                                              required("value", "value", &R::value),
                                              required("selected", "selected", &R::selected));
        return f;
    }
    KINU_RECORD(QuestionAnswer)
};

// One question of the session builder. Built by the module; written with these keys.
struct WorkoutQuestion {
    int id = 0;
    QString question;
    QList<QuestionAnswer> answers;
    bool expanded = false;
    bool multipleChoice = false;
    QString type;
    QString icon;
    // Descriptions of the selected answers joined by line breaks; empty when none is selected.
    QString answersSelected;

    static const auto &fields()
    {
        using R = WorkoutQuestion;
        static const auto f = std::make_tuple(required("id", "id", &R::id),
                                              required("question", "question", &R::question),
                                              required("answers", "answers", &R::answers),
                                              required("expanded", "expanded", &R::expanded),
                                              required("multipleChoice", "multiple_choice", &R::multipleChoice),
                                              required("type", "type", &R::type),
                                              required("icon", "icon", &R::icon),
                                              required("answersSelected", "answers_selected", &R::answersSelected));
        return f;
    }
    KINU_RECORD(WorkoutQuestion)
};

} // namespace kinu
