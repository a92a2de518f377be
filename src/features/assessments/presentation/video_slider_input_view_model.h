#pragma once

#include "answer_input_view_model.h"

#include <optional>

namespace kinu {

// "Video-Slider": the assessment's video, scrubbed by a slider; letting go chooses the position as a fraction of
// the video. The slider shows only with a video address; until the video reports a duration a progress
// indicator stands in its place (a duration that arrives after the video opened is followed). A video that
// cannot be opened, or is shorter than one second, cannot be scored: it fails, and no value can be chosen.
class VideoSliderInputViewModel : public AnswerInputViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the confirm screen's view model")
    Q_PROPERTY(QString video READ video NOTIFY contentChanged)
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY contentChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY sliderChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY sliderChanged)
    // The video's duration in whole seconds once ready; 1 before.
    Q_PROPERTY(qreal maximum READ maximum NOTIFY sliderChanged)
    // The handle, in whole seconds; 0 until the video is ready.
    Q_PROPERTY(int position READ position NOTIFY sliderChanged)
public:
    explicit VideoSliderInputViewModel(AnswerInputHost &host, QObject *parent = nullptr);

    QString video() const;
    bool hasVideo() const { return !video().isEmpty(); }
    bool ready() const { return m_maximum.has_value(); }
    bool failed() const { return m_failed || m_tooShort; }
    // A value may be chosen (and a chosen one confirmed): the video is open and long enough to score.
    bool canChoose() const { return ready() && !failed(); }
    qreal maximum() const { return m_maximum ? qreal(*m_maximum) : 1.0; }
    int position() const { return m_position; }

    // The player reports: opened with its duration, failed to open, or showing a new position.
    Q_INVOKABLE void playerInitialized(qint64 durationMs);
    Q_INVOKABLE void playerDurationChanged(qint64 durationMs);
    Q_INVOKABLE void playerFailed();
    Q_INVOKABLE void playerPositionChanged(qint64 positionMs);
    // The handle is dragged (the video is asked to show the new second with seekRequested) or let go (the value
    // is chosen). Both are ignored until the video is ready.
    Q_INVOKABLE void moved(qreal handleValue);
    Q_INVOKABLE void released(qreal handleValue);

    void onAssessmentChanged() override { emit contentChanged(); }
    // The handle returns to the start whenever the sliders reset (answer_inputs::slidersReset).
    void onConfirmStateChanged() override;

signals:
    void contentChanged();
    void sliderChanged();
    // The video should show this position.
    void seekRequested(qint64 positionMs);

private:
    void applyDuration(qint64 durationMs);

    bool m_opened = false;
    bool m_tooShort = false;
    std::optional<int> m_maximum;
    int m_position = 0;
    bool m_failed = false;
};

} // namespace kinu
