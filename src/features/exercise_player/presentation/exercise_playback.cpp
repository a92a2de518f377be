#include "exercise_playback.h"

#include "timer_controller.h"
#include "video_holds.h"
#include "video_player_notifier.h"

#include <algorithm>

namespace kinu {

namespace {

// Runs `action` on the video holder of `url` when a screen shows that video; nothing otherwise.
template<class F>
void withShownVideo(Container &container, const QString &url, F action)
{
    if (url.isEmpty())
        return;
    const auto video = videoPlayerNotifierProvider(url);
    if (container.exists(video))
        action(container.notifier(video));
}

} // namespace

ExercisePlayback::~ExercisePlayback()
{
    m_ticks.reset();
    if (m_videoHolds)
        m_videoHolds->letGo(m_heldVideo);
}

void ExercisePlayback::attach(Container &container, const PlaybackStatusProvider &status, std::function<void(bool)> holdCues)
{
    m_container = &container;
    m_videoHolds = container.read(videoHoldsProvider);
    m_status = &status;
    m_holdCues = std::move(holdCues);
}

void ExercisePlayback::start(Step step)
{
    if (!m_container)
        return;
    m_ticks.reset();
    const bool cuesWereHeld = m_state.paused();
    m_step = std::move(step);
    const int elapsed = std::clamp(m_step.elapsed, 0, m_step.seconds);
    m_secondsLeft = m_step.seconds - elapsed;
    m_state = PlaybackState{true, 0};
    if (cuesWereHeld && m_holdCues)
        m_holdCues(false);
    // The countdown on screen counts with the step from its start, whatever an earlier step of the same length
    // (a shared countdown) left it at.
    if (m_step.displaySeconds > 0) {
        auto &countdown = m_container->notifier(timerControllerProvider(m_step.displaySeconds));
        countdown.resetTo(std::max(0, m_step.displaySeconds - elapsed));
        if (m_step.displayHeld)
            countdown.pause();
    }
    // A holder of the same address outlives a screen swap: a video paused on the screen before plays again.
    holdVideo();
    m_ticks = m_ticker.tick(m_container->clock(), m_secondsLeft,
                            [this](int secondsLeft) {
                                m_secondsLeft = secondsLeft;
                                if (m_step.onTick)
                                    m_step.onTick(secondsLeft);
                            },
                            m_step.onDone);
    publish();
}

void ExercisePlayback::end()
{
    if (!m_container)
        return;
    m_ticks.reset();
    const bool cuesWereHeld = m_state.paused();
    m_state = PlaybackState{false, 0};
    if (cuesWereHeld && m_holdCues)
        m_holdCues(false);
    holdVideo();
    publish();
}

void ExercisePlayback::detach()
{
    m_ticks.reset();
    // The holds outlive the holders around: a video left paused here plays when a screen shows it again.
    m_state = PlaybackState{};
    holdVideo();
    m_container = nullptr;
}

void ExercisePlayback::hold(PauseCause cause)
{
    if (!m_state.active)
        return;
    change(m_state.copyWith(&PlaybackState::pausedBy, m_state.pausedBy | int(cause)));
}

void ExercisePlayback::letGo(PauseCause cause)
{
    change(m_state.copyWith(&PlaybackState::pausedBy, m_state.pausedBy & ~int(cause)));
}

void ExercisePlayback::toggle()
{
    if (m_state.paused())
        change(m_state.copyWith(&PlaybackState::pausedBy, 0));
    else
        hold(PauseCause::User);
}

void ExercisePlayback::toggleHold(PauseCause cause)
{
    m_state.holds(cause) ? letGo(cause) : hold(cause);
}

void ExercisePlayback::restartVideo()
{
    if (m_container)
        withShownVideo(*m_container, m_step.videoUrl, [](VideoPlayerNotifier &video) { video.reset(); });
}

void ExercisePlayback::keepHeldByUser(PauseCause cause)
{
    if (!m_state.holds(cause))
        return;
    change(m_state.copyWith(&PlaybackState::pausedBy, (m_state.pausedBy & ~int(cause)) | int(PauseCause::User)));
}

void ExercisePlayback::change(PlaybackState next)
{
    if (next == m_state || !m_container)
        return;
    const PlaybackState before = std::exchange(m_state, next);
    if (before.paused() != next.paused()) {
        const bool hold = next.paused();
        if (m_ticks)
            hold ? m_ticks->pause() : m_ticks->resume();
        if (m_step.displaySeconds > 0 && !m_step.displayHeld) {
            const auto countdown = timerControllerProvider(m_step.displaySeconds);
            if (m_container->exists(countdown)) {
                auto &timer = m_container->notifier(countdown);
                // Only a countdown this hold paused is resumed: start() on any other begins it from full.
                if (hold)
                    timer.pause();
                else if (timer.state().timerState == TimerState::Paused)
                    timer.start();
            }
        }
        if (m_holdCues)
            m_holdCues(hold);
    }
    holdVideo();
    publish();
}

void ExercisePlayback::holdVideo()
{
    if (!m_videoHolds)
        return;
    const QString wanted = m_state.videoHeld() ? m_step.videoUrl : QString();
    if (wanted == m_heldVideo)
        return;
    // The new hold first: a step held on the same address never lets its video run in between.
    m_videoHolds->hold(wanted);
    m_videoHolds->letGo(std::exchange(m_heldVideo, wanted));
}

void ExercisePlayback::publish()
{
    // The player's build keeps its status holder; once that is gone nobody looks.
    if (m_container && m_status && m_container->exists(*m_status))
        m_container->notifier(*m_status).set(m_state);
}

} // namespace kinu
