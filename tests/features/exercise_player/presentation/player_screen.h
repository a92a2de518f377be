#pragma once

// A timed player's screen as QML holds it: its view model, and for the step on screen the observers its
// components hold, the TimerText of the step's countdown and the video widget's player. They are swapped whenever
// the view model shows a new step, as the screen's Loader swaps its screens within the same turn.

#include "fake_video_player_service.h"
#include "timer_controller.h"
#include "video_player_notifier.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace kinu::testing {

template<class ViewModel>
struct PlayerScreen {
    Container &container;
    std::shared_ptr<FakeVideoPlayerService> videos;
    // The countdown (seconds) and the video the screen of the current step shows; 0 and empty when it has none.
    std::function<int(const ViewModel &)> shownSeconds;
    std::function<QString(const ViewModel &)> shownVideo;
    std::unique_ptr<ViewModel> vm = std::make_unique<ViewModel>();
    Subscription timer;
    Subscription video;

    PlayerScreen(Container &c, std::shared_ptr<FakeVideoPlayerService> v, std::function<int(const ViewModel &)> seconds,
                 std::function<QString(const ViewModel &)> videoUrl)
        : container(c), videos(std::move(v)), shownSeconds(std::move(seconds)), shownVideo(std::move(videoUrl))
    {
        QObject::connect(vm.get(), &ViewModel::stepChanged, vm.get(), [this] { swap(); });
        vm->attach(container);
        swap();
    }

    void swap()
    {
        Subscription nextTimer, nextVideo;
        if (const int seconds = shownSeconds(*vm); seconds > 0)
            nextTimer = container.listen(timerControllerProvider(seconds), [](const TimerModel &, const TimerModel &) {});
        if (const QString url = shownVideo(*vm); !url.isEmpty())
            nextVideo = container.listen(videoPlayerNotifierProvider(url), [](const auto &, const auto &) {});
        timer = std::move(nextTimer);
        video = std::move(nextVideo);
    }

    // What the step's TimerText shows; empty without one.
    QString shownTime()
    {
        const int seconds = shownSeconds(*vm);
        return seconds > 0 ? container.read(timerControllerProvider(seconds)).timeLeft : QString();
    }
    // The player of the video on screen, once made.
    FakeVideoPlayer *shownPlayer() const
    {
        const QUrl url(shownVideo(*vm));
        for (qsizetype i = videos->made.size() - 1; i >= 0; --i)
            if (auto player = videos->made.at(i).lock(); player && !player->isReleased() && player->source() == url)
                return player.get();
        return nullptr;
    }
    // The video on screen finishes loading now (its fake player made with Initialization::Manual); false when no
    // player of it is made yet or it is loaded already.
    bool finishLoadingVideo()
    {
        FakeVideoPlayer *player = shownPlayer();
        if (!player || player->isInitialized())
            return false;
        player->finishInitialization();
        QCoreApplication::processEvents();
        return true;
    }
    // Whether the video on screen was ever told to play.
    bool videoEverPlayed() const
    {
        FakeVideoPlayer *player = shownPlayer();
        return player && player->commands().contains(QStringLiteral("play"));
    }
    // The video on screen, still loading (its fake player made with Initialization::Manual), finishes loading
    // `after` later (`run` moves the clock on): what it does a second later, "paused" or "playing" ("played" when
    // it was told to play at all), or why it could not be tried.
    QString stateOnceLoaded(const std::function<void(Millis)> &run, Millis after = Millis(2000))
    {
        if (videoState() != QLatin1String("missing"))
            return QStringLiteral("loaded before");
        run(after);
        if (!finishLoadingVideo())
            return QStringLiteral("no player");
        run(Millis(1000));
        return videoEverPlayed() ? QStringLiteral("played") : videoState();
    }
    // "none" when the step shows no video, else "playing", "paused" or "missing" (not made or not initialised).
    QString videoState() const
    {
        if (shownVideo(*vm).isEmpty())
            return QStringLiteral("none");
        FakeVideoPlayer *player = shownPlayer();
        if (!player || !player->isInitialized())
            return QStringLiteral("missing");
        return player->isPlaying() ? QStringLiteral("playing") : QStringLiteral("paused");
    }
    // The screen goes: its view model and its components' observers.
    void leave()
    {
        timer = {};
        video = {};
        vm.reset();
        QCoreApplication::processEvents();
    }
};

} // namespace kinu::testing
