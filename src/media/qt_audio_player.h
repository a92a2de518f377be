#pragma once

#include "audio_player.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;

namespace kinu {

// The QtMultimedia player: a QMediaPlayer sounding through its own QAudioOutput on the default output device.
// Without an output device it plays silently to the end.
class QtAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    explicit QtAudioPlayer(QObject *parent = nullptr);
    ~QtAudioPlayer() override;

protected:
    void startLoading(const QUrl &source) override;
    void doPlay() override;
    void doPause() override;
    void doStop() override;
    void doSeekToStart() override;
    void doRelease() override;

private:
    void onMediaStatusChanged();

    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_audio;
};

} // namespace kinu
