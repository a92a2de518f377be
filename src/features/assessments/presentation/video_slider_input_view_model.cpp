/*
 * Keeps a slider in step with a video. The player's reports set its range and position, and the
 * handle's moves go back to the video as seek requests; both meet in one whole-second position.
 */
#include "video_slider_input_view_model.h"

#include "answer_inputs.h"

namespace kinu {

VideoSliderInputViewModel::VideoSliderInputViewModel(AnswerInputHost &host, QObject *parent)
    : AnswerInputViewModel(host, AnswerInput::VideoSlider, parent)
{
}

QString VideoSliderInputViewModel::video() const
{
    const Assessment *assessment = host().assessment();
    return assessment ? assessment->assessmentVideo : QString();
}

void VideoSliderInputViewModel::playerInitialized(qint64 durationMs)
{
    m_failed = false;
    // From here on playerDurationChanged() is followed; before an opening or after a failure it is
    // ignored.
    m_opened = true;
    m_position = 0;
    applyDuration(durationMs);
}

void VideoSliderInputViewModel::playerDurationChanged(qint64 durationMs)
{
    if (m_opened && !m_failed)
        applyDuration(durationMs);
}

void VideoSliderInputViewModel::applyDuration(qint64 durationMs)
{
    // No duration yet: still waiting. Under one second: no whole second to choose, so it cannot be scored.
    const int seconds = answer_inputs::videoSliderMaximum(durationMs);
    m_tooShort = durationMs > 0 && seconds < 1;
    m_maximum = seconds >= 1 ? std::optional<int>(seconds) : std::nullopt;
    // A shorter duration pulls the handle back: position 50 with a new maximum of 40 becomes 40.
    m_position = m_maximum ? std::min(m_position, *m_maximum) : 0;
    emit sliderChanged();
}

void VideoSliderInputViewModel::playerFailed()
{
    m_failed = true;
    m_opened = false;
    m_maximum.reset();
    m_position = 0;
    emit sliderChanged();
}

void VideoSliderInputViewModel::playerPositionChanged(qint64 positionMs)
{
    if (!m_maximum)
        return;
    // The division drops the fraction, so 4200 and 4900 ms both give 4 and the second report emits
    // nothing.
    const int seconds = int(positionMs / 1000);
    if (m_position == seconds)
        return;
    m_position = seconds;
    emit sliderChanged();
}

void VideoSliderInputViewModel::moved(qreal handleValue)
{
    if (!canChoose())
        return;
    // canChoose() includes ready(), so m_maximum holds a value here.
    m_position = std::min(answer_inputs::wholeSeconds(handleValue), *m_maximum);
    emit sliderChanged();
    emit seekRequested(qint64(m_position) * 1000);
}

void VideoSliderInputViewModel::released(qreal handleValue)
{
    if (!canChoose() || !answered())
        return;
    // Takes over the final handle value first, so the choice below uses the clamped whole second.
    moved(handleValue);
    if (const auto chosen = answer_inputs::videoSliderChoice(m_position, *m_maximum))
        host().choose(chosen);
}

void VideoSliderInputViewModel::onConfirmStateChanged()
{
    if (!answer_inputs::slidersReset(host().confirmState()))
        return;
    m_position = 0;
    emit sliderChanged();
}

} // namespace kinu
