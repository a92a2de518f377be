#pragma once

#include "assessment_family_keys.h"
#include "container.h"
#include "initial_assessments_confirm.h"
#include "screen_view_model.h"

#include <QStringList>

#include <optional>

namespace kinu {

// The preview screen of one assessment ("/assessment/<id>"): the assessment the user takes (the first
// sub-assessment when there are any) with its label, video and instruction lines, and the way on to scoring.
class AssessmentPreviewViewModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The route's "assessmentId" parameter.
    Q_PROPERTY(int assessmentId READ assessmentId WRITE setAssessmentId NOTIFY assessmentIdChanged)
    Q_PROPERTY(QString label READ label NOTIFY contentChanged)
    Q_PROPERTY(QString video READ video NOTIFY contentChanged)
    Q_PROPERTY(QStringList cues READ cues NOTIFY contentChanged)
public:
    explicit AssessmentPreviewViewModel(QObject *parent = nullptr);

    int assessmentId() const { return m_assessmentId.value_or(0); }
    void setAssessmentId(int assessmentId);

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

private:
    void follow();

    std::optional<int> m_assessmentId;
    std::optional<InitialAssessmentsConfirm> m_confirm;
    Subscription m_subscription;
};

} // namespace kinu
