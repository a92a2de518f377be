#pragma once

#include "video_player.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

namespace kinu {

// The QtMultimedia player: a QMediaPlayer decoding into its own QVideoSink, whose frames go to every attached
// view. Its QAudioOutput is made the first time the volume goes above 0 and stays muted while the volume is 0.
class QtVideoPlayer final : public VideoPlayer {
    Q_OBJECT
public:
    QtVideoPlayer(QUrl source, VideoPlayerOptions options, QObject *parent = nullptr);
    ~QtVideoPlayer() override;

protected:
    void startInitialization() override;
    void doPlay() override;
    void doPause() override;
    void doSeek(qint64 positionMs) override;
    void doSetLooping(bool looping) override;
    void doSetVolume(qreal volume) override;
    void doRelease() override;

private:
    void makePlayer();
    void reopenWithSound();
    void onMediaStatusChanged();

    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_audio; // none until a volume above 0 is set
    QPointer<QVideoSink> m_sink;
};

} // namespace kinu
