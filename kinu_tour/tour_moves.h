#pragma once

// Moves that the stops of several features make: starting on a page, opening a screen from the dashboard as a
// user does, storing a user's answers so the backend derives scores and flags from them.

#include "tour.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kinu {

// A stop that starts the module on the host's `startingPage` and waits for `location`.
std::function<bool(Tour &)> startOn(const QString &page, const QString &location);

// Starts on the dashboard with these keys, runs `before` there, and opens `location` above it, as a user does.
bool openFromDashboard(Tour &t, QJsonObject keys, const QString &location, const std::function<bool()> &before = {});

// One stored answer: the assessment and its value, with the right side's value for a bilateral one.
struct Answer {
    qint64 assessmentId;
    QString left;
    std::optional<QString> right;
};

// Stores the answers for `userId` through the module's own repository, so the backend derives score and flags
// from them as it does for answers given on the screens.
bool storeAnswers(Tour &t, const QString &userId, const QList<Answer> &answers);

// Seed assessments and the segments they rate: Deep Squat (1: hips, knees, ankles; values "0".."3"), Shoulder
// Flexion (2: shoulders, thoracic spine; a fraction; bilateral), Toe Touch (3: lower back, hips; "0".."3"),
// Neck Rotation (4: neck; "0".."2"; bilateral), Ankle Dorsiflexion (12: ankles; "0".."2"; bilateral).
// Four segments in three colours: neck green, hips and knees red, ankles yellow.
extern const QList<Answer> kFourFlags;
// Seven segments: the four above, shoulders and thoracic spine green, lower back red.
extern const QList<Answer> kSevenFlags;

// A key the backend refuses: the screens' error states.
extern const QString kRefusedApiKey;

} // namespace kinu
