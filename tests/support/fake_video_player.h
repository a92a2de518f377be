#pragma once

#include "video_player.h"

#include <QStringList>

namespace kinu {

// A player without media, for tests: it records every command it carries out, plays and pauses at once, and
// finishes initialising as told (on the next turn of the event loop by default, or when the test says so).
class FakeVideoPlayer final : public VideoPlayer {
    Q_OBJECT
public:
    enum class Initialization { SucceedSoon, FailSoon, Manual };

    explicit FakeVideoPlayer(QUrl source, VideoPlayerOptions options = {}, Initialization initialization = Initialization::SucceedSoon,
                             QObject *parent = nullptr);

    // The commands carried out, in order: "initialize", "play", "pause", "seekTo(0)", "setLooping(true)",
    // "setVolume(0)", "release".
    const QStringList &commands() const { return m_commands; }

    // For Initialization::Manual.
    void finishInitialization(int width = 16, int height = 9);
    void failInitialization(const QString &message);

protected:
    void startInitialization() override;
    void doPlay() override;
    void doPause() override;
    void doSeek(qint64 positionMs) override;
    void doSetLooping(bool looping) override;
    void doSetVolume(qreal volume) override;
    void doRelease() override;

private:
    Initialization m_initialization;
    QStringList m_commands;
};

} // namespace kinu
