/*
 * Makes the placeholder value; one clock reading serves both timestamps, so they are equal.
 */
#include "available_assessment_value.h"

namespace kinu {

AvailableAssessmentValue AvailableAssessmentValue::blank()
{
    const QDateTime now = QDateTime::currentDateTime();
    return AvailableAssessmentValue{0, QString(), 0, QString(), QString(), now, now};
}

} // namespace kinu
