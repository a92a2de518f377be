#pragma once

// A container whose sound cues play on fake players and whose spoken clips come from a media cache in a temporary
// folder, on the virtual clock, with a readable log of what sounded.

#include "cue_player.h"
#include "fake_audio_player.h"
#include "media_cache_provider.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

namespace kinu::testing {

// Spoken clips that every harness has in its cache already, so they play without the network.
inline const QString kNameClip = QStringLiteral("http://127.0.0.1:9/audio/squat-name.mp3");
inline const QString kOtherNameClip = QStringLiteral("http://127.0.0.1:9/audio/lunge-name.mp3");
inline const QString kTipsClip = QStringLiteral("http://127.0.0.1:9/audio/squat-tips.mp3");
inline const QString kOtherTipsClip = QStringLiteral("http://127.0.0.1:9/audio/lunge-tips.mp3");

// One container with fake players, a media cache in a temporary folder and the virtual clock; the clips above are
// in the cache already, so they play without the network. Each player's tests add its own cue player.
struct CueHarness {
    std::shared_ptr<FakeAudioPlayerService> audio = std::make_shared<FakeAudioPlayerService>();
    QTemporaryDir cacheDir;
    std::shared_ptr<MediaCache> cache;
    VirtualClock *clock = nullptr;
    std::unique_ptr<Container> container;
    // Full address -> short name, to read the log.
    QHash<QString, QString> names;

    // `more` overrides join the fake players and the cache (a fake repository, a route table).
    explicit CueHarness(std::vector<Override> more = {})
    {
        auto virtualClock = std::make_unique<VirtualClock>();
        clock = virtualClock.get();
        cache = std::make_shared<MediaCache>(std::make_shared<QNetworkAccessManager>(), *clock, cacheDir.path());
        more.push_back(overrideWith(audio));
        more.push_back(Override::value<std::shared_ptr<MediaCache>>(mediaCacheProvider, cache));
        container = std::make_unique<Container>(std::move(more), std::move(virtualClock));
        names.insert(CuePlayer::welcomeSound.toString(), "welcome");
        names.insert(CuePlayer::halfWaySound.toString(), "half-way");
        names.insert(CuePlayer::countdownSound.toString(), "countdown");
        names.insert(CuePlayer::completeSound.toString(), "complete");
        for (const QString &clip : {kNameClip, kOtherNameClip, kTipsClip, kOtherTipsClip})
            cacheClip(clip);
    }

    void cacheClip(const QString &url)
    {
        QDir().mkpath(cache->directory());
        QFile file(cache->pathFor(QUrl(url)));
        if (file.open(QIODevice::WriteOnly))
            file.write("ID3 a clip");
        names.insert(localClip(url).toString(), QUrl(url).fileName());
    }
    // What a clip's player loads: the cached file.
    QUrl localClip(const QString &url) const { return QUrl::fromLocalFile(cache->pathFor(QUrl(url))); }

    // The log with short names: "play welcome", "load squat-name.mp3", "release".
    QStringList log() const
    {
        QStringList out;
        for (const QString &event : audio->events) {
            const QString command = event.section(QLatin1Char(' '), 0, 0);
            const QString url = event.section(QLatin1Char(' '), 1);
            out << (url.isEmpty() ? command : command + QLatin1Char(' ') + names.value(url, url));
        }
        return out;
    }
    // The sounds played, in order.
    QStringList played() const { return commandsOf("play"); }
    QStringList commandsOf(const QString &command) const
    {
        QStringList out;
        for (const QString &url : audio->urlsOf(command))
            out << names.value(url, url);
        return out;
    }
    // What one sound's players carried out: "play", "stop", ...
    QStringList commandsFor(const QString &name) const
    {
        QStringList out;
        for (const QString &entry : log())
            if (entry.section(QLatin1Char(' '), 1) == name)
                out << entry.section(QLatin1Char(' '), 0, 0);
        return out;
    }
};

} // namespace kinu::testing
