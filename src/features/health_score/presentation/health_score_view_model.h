#pragma once

#include "container.h"
#include "health_score_state.h"
#include "screen_view_model.h"
#include "typed_list_model.h"

#include <QColor>
#include <QVariantMap>

namespace kinu {

// The health score screen: the score, the flags listed now and whether the long list is open.
//
// flags: one row per listed flag, in the backend's order, with the roles label, status and statusColor.
// expanded belongs to the shown content: it starts false whenever the content is shown anew (after a load).
class HealthScoreViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kinu::ListModelBase *flags READ flags CONSTANT)
    Q_PROPERTY(int score READ score NOTIFY contentChanged)
    Q_PROPERTY(int totalBodyFlags READ totalBodyFlags NOTIFY contentChanged)
    Q_PROPERTY(bool seeAllShown READ seeAllShown NOTIFY contentChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    // The two soft shadows that lift a status square: white above, grey below (DropShadowBox maps).
    Q_PROPERTY(QVariantMap statusShadowAbove READ statusShadowAbove CONSTANT)
    Q_PROPERTY(QVariantMap statusShadowBelow READ statusShadowBelow CONSTANT)
public:
    explicit HealthScoreViewModel(QObject *parent = nullptr);

    ListModelBase *flags() { return &m_flags; }
    int score() const { return m_score; }
    int totalBodyFlags() const { return m_totalBodyFlags; }
    // The SEE ALL / SEE LESS control is there only for a list longer than the short one.
    bool seeAllShown() const;
    bool expanded() const { return m_expanded; }

    static QVariantMap statusShadowAbove();
    static QVariantMap statusShadowBelow();

    // SEE ALL / SEE LESS: flips expanded and lists all flags or the short list.
    Q_INVOKABLE void toggleExpanded();

    // RED, YELLOW and GREEN in their colours; any other text black.
    static QColor statusColor(const QString &status);

signals:
    void contentChanged();
    void expandedChanged();

protected:
    void onAttached() override;

private:
    void show(const AsyncValue<HealthScoreState> &state);
    void setExpanded(bool expanded);

    TypedListModel<UserBodyFlag> m_flags;
    int m_score = 0;
    int m_totalBodyFlags = 0;
    bool m_expanded = false;
    Subscription m_subscription;
};

} // namespace kinu
