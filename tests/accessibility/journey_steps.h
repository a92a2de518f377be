#pragma once

// What the journeys of a screen-reader user (by accessibility actions, or by keys) set up and look up the same
// way: answers stored as the assessment screens store them, and the names that lie below the fold of a list.

#include "assessments_repository.h"
#include "in_process_backend.h"
#include "module_driver.h"

#include <QJsonArray>
#include <QUrlQuery>

#include <optional>
#include <tuple>

namespace kinu::testing {

using StoredAnswers = QList<std::tuple<qint64, QString, std::optional<QString>>>;

// Answers stored for `userId` through the module's repository, as the assessment screens store them.
inline void storeAnswers(ModuleDriver &driver, const QString &userId, const StoredAnswers &answers)
{
    const auto repository = driver.module().container().read(assessmentRepositoryProvider);
    for (const auto &[id, left, right] : answers)
        QCoro::waitFor(repository->submitAssessmentValue(userId, id, left, right, right.has_value()));
}

// The last segment's last prescribed exercise for `userId` (at the end of a list longer than the window); empty
// when there is none.
inline QString lastPrescribedExercise(InProcessBackend &backend, const QString &userId, const QString &apiKey)
{
    const QJsonArray segments = backend.get("/api/v1/body_segments/body_segment_exercises",
                                            QUrlQuery{{"user_id", userId}, {"exclude_all_equipment", "true"}}, apiKey)
                                    .value("result").toArray();
    const QJsonArray exercises = segments.isEmpty() ? QJsonArray() : segments.last()["prescribed_execises"].toArray();
    return exercises.isEmpty() ? QString() : exercises.last()["name"].toString();
}

// The last pre-made workout for `userId` (below the fold), when there are several; empty otherwise.
inline QString lastWorkoutTemplate(InProcessBackend &backend, const QString &userId, const QString &apiKey)
{
    const QJsonArray templates = backend.get("/api/v1/workout_templates/list", QUrlQuery{{"user_id", userId}}, apiKey)
                                     .value("result").toArray();
    return templates.size() > 1 ? templates.last()["name"].toString() : QString();
}

} // namespace kinu::testing
