/*
 * Defines the locations of the prescription screens and registers the page for each. Registration
 * and navigation take the location from the same functions, so a pushed location and its table
 * entry cannot drift apart.
 */
#include "prescriptions_routes.h"

#include "route_table.h"

namespace kinu {

namespace {
const QString kPageFolder = QStringLiteral("qrc:/Kinu/Features/Prescriptions/");
} // namespace

QString PrescriptionsRoutes::categories()
{
    return QStringLiteral("/prescriptions");
}

QString PrescriptionsRoutes::overview()
{
    return QStringLiteral("/prescription");
}

void registerPrescriptionsRoutes(RouteTable &table)
{
    table.add({PrescriptionsRoutes::categories(), QStringLiteral("prescriptions"),
               kPageFolder + QStringLiteral("PrescriptionCategoriesScreen.qml"), QStringLiteral("prescriptions")});
    table.add({PrescriptionsRoutes::overview(), QStringLiteral("prescription"), kPageFolder + QStringLiteral("PrescriptionOverviewScreen.qml"), {}});
}

} // namespace kinu
