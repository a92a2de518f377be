#include "assessments_list_view_model.h"

#include "assessments_list_controller.h"
#include "completed_assessment_count_provider.h"
#include "module_keys_manager.h"
#include "route_provider.h"

namespace kinu {

AssessmentsListViewModel::AssessmentsListViewModel(QObject *parent) : ScreenViewModel(parent) {}

void AssessmentsListViewModel::onAttached()
{
    m_listSubscription = container().listen(
        assessmentsListControllerProvider, [this](const auto &, const AsyncValue<QList<Assessment>> &next) { show(next); }, true);
    m_countSubscription = container().listen(
        completedAssesmentCountProvider,
        [this](const int &, const int &next) {
            if (m_completedCount == next)
                return;
            m_completedCount = next;
            emit contentChanged();
        },
        true);
}

void AssessmentsListViewModel::show(const AsyncValue<QList<Assessment>> &list)
{
    const QString userId = container().read(moduleKeysManagerProvider).userId;
    const bool settled = !list.isLoading() && !list.isRefreshing();
    if (settled)
        m_shownForUser = userId;
    // A reload after a submission keeps what is shown until the new list is in; a reload for another user does not.
    const bool keepShowing = settled || userId == m_shownForUser;
    if (list.hasValue() && keepShowing) {
        m_assessments = *list.value();
        emit contentChanged();
        setStatus(Data);
    } else if (list.hasError() && keepShowing) {
        setStatus(Error, list.errorMessage());
    } else {
        setStatus(Loading);
    }
}

QVariantList AssessmentsListViewModel::rows() const
{
    QVariantList rows;
    rows.reserve(m_assessments.size());
    for (const Assessment &a : m_assessments) {
        rows.append(QVariantMap{{QStringLiteral("assessmentId"), a.id},
                                {QStringLiteral("label"), a.label},
                                {QStringLiteral("description"), a.description},
                                {QStringLiteral("thumbnail"), a.assessmentThumbnail},
                                {QStringLiteral("done"), a.hasUserData}});
    }
    return rows;
}

QString AssessmentsListViewModel::completionText() const
{
    return QStringLiteral("%1/%2 complete").arg(m_completedCount).arg(total());
}

void AssessmentsListViewModel::open(int row)
{
    if (!isAttached() || row < 0 || row >= m_assessments.size())
        return;
    container().read(routeProvider)->push(assessmentPath(m_assessments.at(row).id));
}

} // namespace kinu
