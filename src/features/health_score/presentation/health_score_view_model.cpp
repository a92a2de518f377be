/*
 * Mirrors the controller's state into properties and a list model for QML. Each state change
 * arrives through one subscription and ends in show(), which picks loading, error or data.
 * Toggling goes the other way: the view model flips its own flag, asks the controller for the
 * other list, and the new rows come back through show().
 */
#include "health_score_view_model.h"

#include "health_score_controller.h"

namespace kinu {

HealthScoreViewModel::HealthScoreViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_flags({{"label", [](const UserBodyFlag &f) { return QVariant(f.label); }},
               {"status", [](const UserBodyFlag &f) { return QVariant(f.status); }},
               {"statusColor", [](const UserBodyFlag &f) { return QVariant(statusColor(f.status)); }}},
              [](const UserBodyFlag &f) { return QVariant(f.bodySegmentId); })
{
}

void HealthScoreViewModel::onAttached()
{
    m_subscription = container().listen(
        healthScoreControllerProvider, [this](const auto &, const AsyncValue<HealthScoreState> &next) { show(next); }, true);
}

void HealthScoreViewModel::show(const AsyncValue<HealthScoreState> &state)
{
    // A rebuild (another user) starts over from the placeholder; what was shown belonged to the old state.
    if (state.isLoading() || state.isRefreshing()) {
        // Only the local flag is reset; the controller is not called, because each load starts
        // with the short list anyway.
        setExpanded(false);
        setStatus(Loading);
    } else if (state.hasError()) {
        setExpanded(false);
        setStatus(Error, state.errorMessage());
    } else {
        // Neither loading nor failed, so a value is expected here and is read without a further
        // check.
        const HealthScoreState &shown = *state.value();
        m_flags.setRows(shown.userBodyFlags);
        m_score = shown.score;
        m_totalBodyFlags = shown.totalBodyFlags;
        // Emitted after rows, score and total are all set, so handlers never read a mix of old and
        // new.
        emit contentChanged();
        setStatus(Data);
    }
}

bool HealthScoreViewModel::seeAllShown() const
{
    // Compares the total, not the listed rows: with 5 flags the short list has 3 rows, yet the
    // control must stay.
    return m_totalBodyFlags > HealthScoreController::kShortListLimit;
}

void HealthScoreViewModel::toggleExpanded()
{
    if (!isAttached() || status() != Data)
        return;
    setExpanded(!m_expanded);
    // The flag is flipped first, and the data branch of show() leaves it alone, so it still
    // matches the rows that come back.
    container().notifier(healthScoreControllerProvider).setList(m_expanded);
}

void HealthScoreViewModel::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged();
}

QVariantMap HealthScoreViewModel::statusShadowAbove()
{
    return {{"color", QColor(Qt::white)}, {"offsetX", 0}, {"offsetY", -4}, {"blur", 4}, {"spread", 0}};
}

QVariantMap HealthScoreViewModel::statusShadowBelow()
{
    return {{"color", QColor(0x9E, 0x9E, 0x9E)}, {"offsetX", 0}, {"offsetY", 4}, {"blur", 4}, {"spread", 0}};
}

QColor HealthScoreViewModel::statusColor(const QString &status)
{
    // The match is exact and case-sensitive: "red" would come out black.
    if (status == body_flag_status::red)
        return QColor(0xF0, 0x54, 0x49);
    if (status == body_flag_status::yellow)
        return QColor(0xF1, 0xE6, 0x43);
    if (status == body_flag_status::green)
        return QColor(0x38, 0xBF, 0xA7);
    return QColor(Qt::black);
}

} // namespace kinu
