#include "routes.h"

#include <QRegularExpression>

namespace kinu {

namespace {
const QString kAssessmentSegment = QStringLiteral("assessment");
const QString kAssessmentIdParam = QStringLiteral("assessmentId");
} // namespace

QString assessmentPath(std::optional<int> assessmentId)
{
    return QLatin1Char('/') + kAssessmentSegment + QLatin1Char('/')
        + (assessmentId ? QString::number(*assessmentId) : QLatin1Char(':') + kAssessmentIdParam);
}

QString assessmentStartPath(std::optional<int> assessmentId)
{
    return QLatin1Char('/') + kAssessmentSegment + QLatin1Char('/')
        + (assessmentId ? QString::number(*assessmentId) : QStringLiteral("null"));
}

const QList<RouteDefinition> &routeTable()
{
    static const QList<RouteDefinition> table = {
        {QStringLiteral("/"), QStringLiteral("directory"), QStringLiteral("qrc:/Kinu/Features/Directory/DirectoryScreen.qml")},
        {QStringLiteral("/assessments"), QStringLiteral("assessments"),
         QStringLiteral("qrc:/Kinu/Features/Assessments/AssessmentsListScreen.qml")},
        {assessmentPath(), QStringLiteral("assessment"), QStringLiteral("qrc:/Kinu/Features/Assessments/AssessmentPreviewScreen.qml")},
        {QStringLiteral("/assessment-confirm-screen"), QStringLiteral("assessment-confirm-screen"),
         QStringLiteral("qrc:/Kinu/Features/Assessments/AssessmentConfirmScreen.qml")},
        {QStringLiteral("/prescriptions"), QStringLiteral("prescriptions"), {}},
        {QStringLiteral("/prescription"), QStringLiteral("prescription"), {}},
        {QStringLiteral("/workout"), QStringLiteral("workout"), {}},
        {QStringLiteral("/plexo-session-loading"), QStringLiteral("plexo-session-loading"), {}},
        {QStringLiteral("/plexo-session-overview"), QStringLiteral("plexo-session-overview"), {}},
        {QStringLiteral("/workout-session-screen"), QStringLiteral("workout-session-screen"), {}},
        {QStringLiteral("/minis"), QStringLiteral("minis"), {}},
        {QStringLiteral("/empty-keys"), QStringLiteral("empty-keys"), QStringLiteral("qrc:/Kinu/CommonWidgets/ErrorEmptyKeys.qml")},
        {QStringLiteral("/movement-health-dashboard"), QStringLiteral("movement-health-dashboard"),
         QStringLiteral("qrc:/Kinu/Features/Dashboard/MovementHealthDashboard.qml")},
        {QStringLiteral("/health-score"), QStringLiteral("health-score"), {}},
    };
    return table;
}

std::optional<RouteMatch> matchRoute(const QString &location)
{
    // Only whole decimal integers are assessment ids: "/assessment/null" matches nothing.
    static const QRegularExpression idPattern(QStringLiteral("^/assessment/(-?\\d{1,9})$"));
    for (const RouteDefinition &route : routeTable()) {
        if (route.path.contains(QLatin1Char(':'))) {
            const auto m = idPattern.match(location);
            if (m.hasMatch())
                return RouteMatch{route, {{kAssessmentIdParam, m.captured(1).toInt()}}};
        } else if (route.path == location) {
            return RouteMatch{route, {}};
        }
    }
    return std::nullopt;
}

QString getRoute(const QString &startingPage, std::optional<int> assessmentId, const QString &apiKey, const QString &userId)
{
    if (apiKey.isEmpty() || userId.isEmpty())
        return QStringLiteral("/empty-keys");
    if (startingPage == QLatin1String("assessments"))
        return QStringLiteral("/assessments");
    if (startingPage == QLatin1String("assessment"))
        return assessmentStartPath(assessmentId);
    if (startingPage == QLatin1String("prescriptions"))
        return QStringLiteral("/prescriptions");
    if (startingPage == QLatin1String("workout"))
        return QStringLiteral("/workout");
    if (startingPage == QLatin1String("minis"))
        return QStringLiteral("/minis");
    if (startingPage == QLatin1String("movement-health-dashboard"))
        return QStringLiteral("/movement-health-dashboard");
    return QStringLiteral("/");
}

} // namespace kinu
