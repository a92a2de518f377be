/*
 * Builds the assessment screens' locations and registers the page behind each of them. The list
 * and confirm locations are fixed, while the preview's carries the assessment id.
 */
#include "assessments_routes.h"

#include "route_table.h"

namespace kinu {

namespace {
// Shared by preview() and the registered pattern, which must agree: preview(12) gives
// "/assessment/12", matched by "/assessment/:assessmentId".
const QString kPreviewPrefix = QStringLiteral("/assessment/");
const QString kPageFolder = QStringLiteral("qrc:/Kinu/Features/Assessments/");
} // namespace

QString AssessmentsRoutes::list()
{
    return QStringLiteral("/assessments");
}

QString AssessmentsRoutes::preview(qint64 assessmentId)
{
    return kPreviewPrefix + QString::number(assessmentId);
}

QString AssessmentsRoutes::confirm()
{
    return QStringLiteral("/assessment-confirm-screen");
}

void registerAssessmentsRoutes(RouteTable &table)
{
    table.add({AssessmentsRoutes::list(), QStringLiteral("assessments"), kPageFolder + QStringLiteral("AssessmentsListScreen.qml"),
               QStringLiteral("assessments")});
    // The parameter name after the colon is the key the preview's view model looks up in the
    // page's params.
    table.add({kPreviewPrefix + QStringLiteral(":assessmentId"), QStringLiteral("assessment"),
               kPageFolder + QStringLiteral("AssessmentPreviewScreen.qml"), QStringLiteral("assessment")});
    table.add({AssessmentsRoutes::confirm(), QStringLiteral("assessment-confirm-screen"), kPageFolder + QStringLiteral("AssessmentConfirmScreen.qml"), {}});
}

} // namespace kinu
