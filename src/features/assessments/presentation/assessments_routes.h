#pragma once

#include <QString>

namespace kinu {

class RouteTable;

// The assessment screens' locations. Everything that opens one of them builds its location here.
struct AssessmentsRoutes {
    // The list of every assessment.
    static QString list();
    // The preview of one assessment.
    static QString preview(qint64 assessmentId);
    // The confirm screen; it takes an InitialAssessmentsConfirm handed along with the navigation.
    static QString confirm();
};

void registerAssessmentsRoutes(RouteTable &table);

} // namespace kinu
