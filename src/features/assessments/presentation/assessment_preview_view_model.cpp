/*
 * Follows the preview controller for one assessment id and exposes its result as label, video and
 * cues. The id arrives through the page or the setter, and setAssessmentId() is where both meet,
 * so a changed id restarts follow() once attached. The listener fills m_confirm, which the getters
 * read and inputScore() passes to the confirm screen unchanged.
 */
#include "assessment_preview_view_model.h"

#include "assessment_preview_screen_controller.h"
#include "assessments_routes.h"
#include "route_provider.h"

namespace kinu {

AssessmentPreviewViewModel::AssessmentPreviewViewModel(QObject *parent) : ScreenViewModel(parent) {}

void AssessmentPreviewViewModel::setAssessmentId(qint64 assessmentId)
{
    if (m_assessmentId == assessmentId)
        return;
    m_assessmentId = assessmentId;
    emit assessmentIdChanged();
    if (isAttached())
        follow();
}

void AssessmentPreviewViewModel::onAttached()
{
    takeIdFromPage();
    // An id set before attaching was only stored, so following it starts here; without an id there
    // is nothing to listen to.
    if (m_assessmentId)
        follow();
}

void AssessmentPreviewViewModel::onPageKeyChanged()
{
    takeIdFromPage();
}

void AssessmentPreviewViewModel::takeIdFromPage()
{
    if (const Page *p = page(); p && p->params.contains(QStringLiteral("assessmentId")))
        setAssessmentId(p->params.value(QStringLiteral("assessmentId")));
}

void AssessmentPreviewViewModel::follow()
{
    // Cleared before listening, so the getters return empty values and inputScore() does nothing
    // until the new assessment's result is in.
    m_confirm.reset();
    emit contentChanged();
    setStatus(Loading);
    m_subscription = container().listen(
        assessmentPreviewScreenControllerProvider(*m_assessmentId),
        [this](const auto &, const AsyncValue<InitialAssessmentsConfirm> &next) {
            // Tested before the error, so a state that carries both still shows its value.
            if (next.hasValue()) {
                m_confirm = *next.value();
                emit contentChanged();
                setStatus(Data);
            } else if (next.hasError()) {
                setStatus(Error, next.errorMessage());
            } else {
                setStatus(Loading);
            }
        },
        true);
}

QString AssessmentPreviewViewModel::label() const
{
    return m_confirm ? m_confirm->assessment.label : QString();
}

QString AssessmentPreviewViewModel::video() const
{
    return m_confirm ? m_confirm->assessment.assessmentVideo : QString();
}

QStringList AssessmentPreviewViewModel::cues() const
{
    return m_confirm ? m_confirm->assessment.cues : QStringList();
}

void AssessmentPreviewViewModel::inputScore()
{
    if (!isAttached() || !m_confirm)
        return;
    container().read(routeProvider)->push(AssessmentsRoutes::confirm(), std::any(*m_confirm));
}

} // namespace kinu
