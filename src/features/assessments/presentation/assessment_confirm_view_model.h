#pragma once

#include "answer_input_host.h"
#include "answer_input_kind.h"
#include "assessment_confirm_state.h"
#include "confirm_dialogs_view_model.h"
#include "container.h"
#include "discrete_slider_input_view_model.h"
#include "drop_down_input_view_model.h"
#include "initial_assessments_confirm.h"
#include "multiple_choice_input_view_model.h"
#include "screen_view_model.h"
#include "video_slider_input_view_model.h"

#include <QColor>

#include <optional>

namespace kinu {

class AssessmentConfirmController;

// The confirm screen ("/assessment-confirm-screen"): the question and directions of the assessment taken now,
// its answer input, the "Confirm" button, and the dialogs that follow a confirmation. It follows the taking's
// state and hands every change to the view models it is composed of: one per answer input kind (only the
// assessment's own kind chooses) and one for the dialogs.
//
// Its input is the InitialAssessmentsConfirm handed along with the navigation to its page (`pageKey`). Without
// that record the screen shows its error state.
class AssessmentConfirmViewModel : public ScreenViewModel, private AnswerInputHost {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString label READ label NOTIFY contentChanged)
    Q_PROPERTY(QString video READ video NOTIFY contentChanged)
    Q_PROPERTY(kinu::AnswerInput::Kind inputKind READ inputKind NOTIFY contentChanged)
    Q_PROPERTY(QString directions READ directions NOTIFY contentChanged)
    // "Left" until the left side is confirmed, then "Right".
    Q_PROPERTY(QString sideWord READ sideWord NOTIFY choiceChanged)
    // The question line as one paragraph of styled text (Text.StyledText), the side in questionHighlight.
    Q_PROPERTY(QString questionMarkup READ questionMarkup NOTIFY questionMarkupChanged)
    Q_PROPERTY(QColor questionHighlight READ questionHighlight WRITE setQuestionHighlight NOTIFY questionMarkupChanged)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY choiceChanged)
    Q_PROPERTY(bool confirmBusy READ confirmBusy NOTIFY choiceChanged)

    Q_PROPERTY(kinu::DropDownInputViewModel *dropDown READ dropDown CONSTANT)
    Q_PROPERTY(kinu::MultipleChoiceInputViewModel *multipleChoice READ multipleChoice CONSTANT)
    Q_PROPERTY(kinu::VideoSliderInputViewModel *videoSlider READ videoSlider CONSTANT)
    Q_PROPERTY(kinu::DiscreteSliderInputViewModel *discreteSlider READ discreteSlider CONSTANT)
    Q_PROPERTY(kinu::ConfirmDialogsViewModel *dialogs READ dialogs CONSTANT)

public:
    explicit AssessmentConfirmViewModel(QObject *parent = nullptr);

    QString label() const;
    QString video() const;
    AnswerInput::Kind inputKind() const;
    QString directions() const;
    QString sideWord() const;
    QString questionMarkup() const;
    QColor questionHighlight() const { return m_questionHighlight; }
    void setQuestionHighlight(const QColor &colour);
    bool confirmEnabled() const;
    bool confirmBusy() const;

    DropDownInputViewModel *dropDown() { return &m_dropDown; }
    MultipleChoiceInputViewModel *multipleChoice() { return &m_multipleChoice; }
    VideoSliderInputViewModel *videoSlider() { return &m_videoSlider; }
    DiscreteSliderInputViewModel *discreteSlider() { return &m_discreteSlider; }
    ConfirmDialogsViewModel *dialogs() { return &m_dialogs; }

    // The "Confirm" button; ignored unless it is enabled and not busy.
    Q_INVOKABLE void confirm();

signals:
    void contentChanged();
    void choiceChanged();
    void questionMarkupChanged();

protected:
    void onAttached() override;
    void onPageKeyChanged() override { takeInput(); }

private:
    const Assessment *assessment() const override { return m_input ? &m_input->assessment : nullptr; }
    const AssessmentConfirmState &confirmState() const override { return m_state; }
    void choose(std::optional<AvailableAssessmentValue> value) override;

    void takeInput();
    void onStateChanged(const AssessmentConfirmState &previous, const AssessmentConfirmState &next);
    AssessmentConfirmController *controller();
    QList<AnswerInputViewModel *> inputs();

    std::optional<InitialAssessmentsConfirm> m_input;
    AssessmentConfirmState m_state;
    Subscription m_stateSubscription;
    QColor m_questionHighlight = Qt::black;

    DropDownInputViewModel m_dropDown;
    MultipleChoiceInputViewModel m_multipleChoice;
    VideoSliderInputViewModel m_videoSlider;
    DiscreteSliderInputViewModel m_discreteSlider;
    ConfirmDialogsViewModel m_dialogs;
};

} // namespace kinu
