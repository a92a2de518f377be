/*
 * Builds the shared moves from Tour's keys, waits and push, each giving false when a step fails so
 * that the stop ends there.
 */
#include "tour_moves.h"

#include "assessments_repository.h"
#include "dashboard_routes.h"
#include "kinu_exception.h"

#include <QCoroTask>

namespace kinu {

const QList<Answer> kFourFlags{{1, "1", {}}, {4, "2", "2"}, {12, "1", "1"}};
// Repeats the three answers of kFourFlags, so a change there has to be made here too.
const QList<Answer> kSevenFlags{{1, "1", {}}, {4, "2", "2"}, {12, "1", "1"}, {2, "0.8", "0.9"}, {3, "0", {}}};
const QString kRefusedApiKey = QStringLiteral("a-key-the-backend-refuses");

std::function<bool(Tour &)> startOn(const QString &page, const QString &location)
{
    // Captured by value, because the stop runs long after it was registered.
    return [page, location](Tour &t) {
        t.sendKeys({{"startingPage", page}});
        return t.waitForLocation(location);
    };
}

bool openFromDashboard(Tour &t, QJsonObject keys, const QString &location, const std::function<bool()> &before)
{
    keys.insert("startingPage", "movement-health-dashboard");
    t.sendKeys(keys);
    // `before` runs only once the dashboard is the location, and its false ends the move before
    // anything is pushed.
    if (!t.waitForLocation(DashboardRoutes::dashboard()) || (before && !before()))
        return false;
    t.push(location);
    return t.waitForLocation(location);
}

bool storeAnswers(Tour &t, const QString &userId, const QList<Answer> &answers)
{
    const auto repository = t.module().container().read(assessmentRepositoryProvider);
    for (const Answer &a : answers) {
        try {
            // One answer at a time: a failure leaves the earlier ones stored. Answer 1 has no
            // right value and passes false, answer 4 passes true.
            QCoro::waitFor(repository->submitAssessmentValue(userId, a.assessmentId, a.left, a.right, a.right.has_value()));
        } catch (const KinuException &e) {
            return t.fail(QStringLiteral("an answer was not stored: %1").arg(e.message()));
        }
    }
    return true;
}

} // namespace kinu
