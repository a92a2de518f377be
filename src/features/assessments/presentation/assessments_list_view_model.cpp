/*
 * Fills the list's rows and its done count from two separate subscriptions, both started on
 * attaching. show() turns each state of the list into rows and a status, and the count arrives by
 * itself, so completionText() combines whatever the two have delivered so far. A tapped row is
 * translated back to an assessment id to open its preview.
 */
#include "assessments_list_view_model.h"

#include "assessments_list_controller.h"
#include "completed_assessment_count_provider.h"
#include "module_keys_manager.h"
#include "assessments_routes.h"
#include "route_provider.h"

namespace kinu {

AssessmentsListViewModel::AssessmentsListViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_rows({{"assessmentId", [](const Assessment &a) { return QVariant(a.id); }},
              {"label", [](const Assessment &a) { return QVariant(a.label); }},
              {"description", [](const Assessment &a) { return QVariant(a.description); }},
              {"thumbnail", [](const Assessment &a) { return QVariant(a.assessmentThumbnail); }},
              {"done", [](const Assessment &a) { return QVariant(a.hasUserData); }}},
             [](const Assessment &a) { return QVariant(a.id); })
{
}

void AssessmentsListViewModel::onAttached()
{
    m_listSubscription = container().listen(
        assessmentsListControllerProvider, [this](const auto &, const AsyncValue<QList<Assessment>> &next) { show(next); }, true);
    m_countSubscription = container().listen(
        completedAssesmentCountProvider,
        [this](const int &, const int &next) {
            // An unchanged count sends no signal, so the bindings on contentChanged are not read
            // again for nothing.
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
    // Only a settled state moves m_shownForUser. With user A's list shown and the keys now naming
    // B, a reload that still carries A's rows fails the comparison below and shows loading; once
    // it settles, B becomes the shown user.
    const bool settled = !list.isLoading() && !list.isRefreshing();
    if (settled)
        m_shownForUser = userId;
    // A reload after a submission keeps what is shown until the new list is in; a reload for another user does not.
    const bool keepShowing = settled || userId == m_shownForUser;
    if (list.hasValue() && keepShowing) {
        m_rows.setRows(*list.value());
        emit contentChanged();
        setStatus(Data);
    } else if (list.hasError() && keepShowing) {
        setStatus(Error, list.errorMessage());
    } else {
        // The rows stay in the model here and on an error; only the status tells the screen not to
        // present them as current.
        setStatus(Loading);
    }
}

QString AssessmentsListViewModel::completionText() const
{
    return QStringLiteral("%1/%2 complete").arg(m_completedCount).arg(total());
}

void AssessmentsListViewModel::open(int row)
{
    if (!isAttached() || row < 0 || row >= m_rows.count())
        return;
    container().read(routeProvider)->push(AssessmentsRoutes::preview(m_rows.at(row).id));
}

} // namespace kinu
