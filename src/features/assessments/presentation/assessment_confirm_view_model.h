#pragma once

#include "answer_input_kind.h"
#include "assessment_confirm_state.h"
#include "container.h"
#include "initial_assessments_confirm.h"
#include "screen_view_model.h"
#include "typed_list_model.h"

#include <QColor>

#include <optional>

namespace kinu {

class AssessmentConfirmController;

// The confirm screen ("/assessment-confirm-screen"): the question and directions of the assessment taken now,
// its answer input, the "Confirm" button, the dialogs that follow a confirmation and where they lead.
//
// Its input is the InitialAssessmentsConfirm handed along with the navigation to its page (`pageKey`). Without
// that record the screen shows its error state.
class AssessmentConfirmViewModel : public ScreenViewModel {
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

    // Drop-down and multiple choice: one row per available value, roles description, value, image (the value's
    // picture, "" without one) and chosen. A row's place is its identity: an assessment's values keep their order,
    // so a new choice changes rows in place and a view keeps its delegates.
    Q_PROPERTY(kinu::ListModelBase *values READ values CONSTANT)
    // The open panel or the marked button; -1 for none.
    Q_PROPERTY(int chosenIndex READ chosenIndex NOTIFY choiceChanged)

    // Video slider: shown only with a video address; until the video reports its duration a progress indicator
    // stands in its place, and when the video cannot be opened no value can be chosen.
    Q_PROPERTY(bool videoSliderHasVideo READ videoSliderHasVideo NOTIFY contentChanged)
    Q_PROPERTY(bool videoSliderReady READ videoSliderReady NOTIFY sliderChanged)
    Q_PROPERTY(bool videoSliderFailed READ videoSliderFailed NOTIFY sliderChanged)
    Q_PROPERTY(qreal videoSliderMaximum READ videoSliderMaximum NOTIFY sliderChanged)
    // The handle, in whole seconds; -1 until the video is ready.
    Q_PROPERTY(int playBackTime READ playBackTime NOTIFY sliderChanged)

    // Discrete slider.
    Q_PROPERTY(bool discreteEmpty READ discreteEmpty NOTIFY contentChanged)
    Q_PROPERTY(int discreteMaximum READ discreteMaximum NOTIFY contentChanged)
    Q_PROPERTY(qreal discretePosition READ discretePosition NOTIFY sliderChanged)
    Q_PROPERTY(QString discreteImage READ discreteImage NOTIFY sliderChanged)

    // The dialog over the screen, with what it shows. The title is the assessment's label (shown in capitals).
    Q_PROPERTY(Dialog dialog READ dialog NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogStatusLine READ dialogStatusLine NOTIFY dialogChanged)
    Q_PROPERTY(bool dialogHasPrimary READ dialogHasPrimary NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogPrimaryLabel READ dialogPrimaryLabel NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogSecondaryLabel READ dialogSecondaryLabel NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogVideo READ dialogVideo NOTIFY dialogChanged)
    // The error dialog's text: the failed submission's message.
    Q_PROPERTY(QString dialogMessage READ dialogMessage NOTIFY dialogChanged)

public:
    enum Dialog { NoDialog, SidesDialog, CompletionDialog, ErrorDialog };
    Q_ENUM(Dialog)

    struct ValueRow {
        AvailableAssessmentValue value;
        bool chosen = false;
        bool operator==(const ValueRow &) const = default;
    };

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
    ListModelBase *values() { return &m_values; }
    const QList<ValueRow> &valueRows() const { return m_values.rows(); }
    int chosenIndex() const;

    bool videoSliderHasVideo() const { return !video().isEmpty(); }
    bool videoSliderReady() const { return m_videoMaximum.has_value(); }
    bool videoSliderFailed() const { return m_videoFailed; }
    qreal videoSliderMaximum() const { return m_videoMaximum ? qreal(*m_videoMaximum) : 1.0; }
    int playBackTime() const { return m_playBackTime.value_or(-1); }

    bool discreteEmpty() const;
    int discreteMaximum() const;
    qreal discretePosition() const { return m_discretePosition; }
    QString discreteImage() const;

    Dialog dialog() const { return m_dialog; }
    QString dialogTitle() const { return m_dialog == NoDialog ? QString() : label(); }
    QString dialogStatusLine() const;
    bool dialogHasPrimary() const;
    QString dialogPrimaryLabel() const;
    QString dialogSecondaryLabel() const;
    QString dialogVideo() const { return m_dialog == NoDialog ? QString() : video(); }
    QString dialogMessage() const { return m_dialog == ErrorDialog ? m_errorText : QString(); }

    // The "Confirm" button; ignored unless it is enabled and not busy.
    Q_INVOKABLE void confirm();

    // Answer inputs: each hands its choice to the confirm state.
    Q_INVOKABLE void dropDownTapped(int index);
    Q_INVOKABLE void multipleChoiceTapped(int index);
    // The video player reports: initialised with its duration, failed to open, or a new position.
    Q_INVOKABLE void videoInitialized(qint64 durationMs);
    Q_INVOKABLE void videoFailed();
    Q_INVOKABLE void videoPositionChanged(qint64 positionMs);
    // The handle is dragged (the video is asked to seek with seekVideo) or let go (a value is chosen).
    Q_INVOKABLE void videoSliderMoved(qreal handleValue);
    Q_INVOKABLE void videoSliderReleased(qreal handleValue);
    Q_INVOKABLE void discreteSliderReleased(qreal handleValue);

    // The dialog's buttons. The error dialog's "Close" (and a tap outside it) is closeErrorDialog().
    Q_INVOKABLE void dialogPrimary();
    Q_INVOKABLE void dialogSecondary();
    Q_INVOKABLE void closeErrorDialog();

signals:
    void contentChanged();
    void choiceChanged();
    void sliderChanged();
    void dialogChanged();
    void questionMarkupChanged();
    // The video slider's video should show this position.
    void seekVideo(qint64 positionMs);

protected:
    void onAttached() override;
    void onPageKeyChanged() override { takeInput(); }

private:
    void takeInput();
    void onStateChanged(const AssessmentConfirmState &previous, const AssessmentConfirmState &next);
    void openDialog(Dialog dialog);
    AssessmentConfirmController *controller();
    bool startedOnOneAssessment() const;
    void choose(std::optional<AvailableAssessmentValue> value);
    void updateValueRows();

    std::optional<InitialAssessmentsConfirm> m_input;
    std::optional<Assessment> m_nextSubAssessment;
    AssessmentConfirmState m_state;
    TypedListModel<ValueRow> m_values;
    QColor m_questionHighlight = Qt::black;
    Subscription m_stateSubscription;
    Subscription m_keysSubscription;

    std::optional<int> m_videoMaximum;
    std::optional<int> m_playBackTime;
    bool m_videoFailed = false;
    qreal m_discretePosition = 0;

    Dialog m_dialog = NoDialog;
    QString m_errorText;
};

} // namespace kinu
