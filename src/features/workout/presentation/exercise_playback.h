#pragma once

#include "container.h"
#include "timer_controller.h"
#include "video_player_notifier.h"

#include <QString>

namespace kinu {

// What the players of timed exercises (workout session, prescriptions) do alike to the shared display countdowns
// and to the exercise video on screen.
namespace exercise_playback {

// The display countdown of `seconds` shows its full duration at once and counts down again.
inline void resetDisplayCountdown(Container &container, int seconds)
{
    container.notifier(timerControllerProvider(seconds)).reset();
}

// Runs `action` on the video holder of `url` when a screen shows that video; nothing otherwise.
template<class F>
void withShownVideo(Container &container, const QString &url, F action)
{
    const auto video = videoPlayerNotifierProvider(url);
    if (container.exists(video))
        action(container.notifier(video));
}

// Pauses (or, when `resume`, resumes) the display countdown of `seconds` and, when `withVideo`, the video of `url`.
inline void holdOrResume(Container &container, int seconds, const QString &url, bool resume, bool withVideo)
{
    auto &timer = container.notifier(timerControllerProvider(seconds));
    if (resume)
        timer.start();
    else
        timer.pause();
    if (withVideo)
        withShownVideo(container, url, [resume](VideoPlayerNotifier &video) { resume ? video.play() : video.pause(); });
}

} // namespace exercise_playback

} // namespace kinu
