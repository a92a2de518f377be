#pragma once

#include "assessment.h"
#include "container.h"
#include "initial_assessments_confirm.h"
#include "screen_view_model.h"

#include <QStringList>

#include <optional>

namespace kinu {

// The preview screen of one assessment: the assessment the user takes (the first sub-assessment when there are
// any) with its label, video and instruction lines, and the way on to scoring. The assessment is the page's
// "assessmentId" path parameter (or, without a page, the one set here).
class AssessmentPreviewViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 assessmentId READ assessmentId NOTIFY assessmentIdChanged)
    Q_PROPERTY(QString label READ label NOTIFY contentChanged)
    Q_PROPERTY(QString video READ video NOTIFY contentChanged)
    Q_PROPERTY(QStringList cues READ cues NOTIFY contentChanged)
public:
    explicit AssessmentPreviewViewModel(QObject *parent = nullptr);

    qint64 assessmentId() const { return m_assessmentId.value_or(0); }
    // Without a page (in tests): the assessment to show.
    void setAssessmentId(qint64 assessmentId);

    QString label() const;
    QString video() const;
    QStringList cues() const;

    // "Input score": the confirm screen opens above the preview, handed what the preview worked out.
    Q_INVOKABLE void inputScore();

signals:
    void assessmentIdChanged();
    void contentChanged();

protected:
    void onAttached() override;
    void onPageKeyChanged() override;

private:
    void takeIdFromPage();
    void follow();

    std::optional<qint64> m_assessmentId;
    std::optional<InitialAssessmentsConfirm> m_confirm;
    Subscription m_subscription;
};

} // namespace kinu
