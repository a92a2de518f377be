#pragma once

#include "assessment.h"
#include "container.h"
#include "screen_view_model.h"
#include "typed_list_model.h"

namespace kinu {

// The assessments list screen: every assessment with its done mark, and the count of done ones.
//
// rows: one row per assessment, in list order, with the roles assessmentId, label, description, thumbnail, done.
class AssessmentsListViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kinu::ListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY contentChanged)
    Q_PROPERTY(int total READ total NOTIFY contentChanged)
    Q_PROPERTY(QString completionText READ completionText NOTIFY contentChanged)
    Q_PROPERTY(bool footerShadow READ footerShadow NOTIFY contentChanged)
public:
    explicit AssessmentsListViewModel(QObject *parent = nullptr);

    ListModelBase *rows() { return &m_rows; }
    int completedCount() const { return m_completedCount; }
    int total() const { return m_rows.count(); }
    // "3/8 complete".
    QString completionText() const;
    // The footer casts its shadow only over a list longer than five rows.
    bool footerShadow() const { return total() > 5; }

    // A tap on a row: the assessment's preview opens above the list.
    Q_INVOKABLE void open(int row);

signals:
    void contentChanged();

protected:
    void onAttached() override;

private:
    void show(const AsyncValue<QList<Assessment>> &list);

    TypedListModel<Assessment> m_rows;
    int m_completedCount = 0;
    QString m_shownForUser; // whose list (or failure) is shown; a reload for another user shows loading
    Subscription m_listSubscription;
    Subscription m_countSubscription;
};

} // namespace kinu
