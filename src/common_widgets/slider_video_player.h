#pragma once

#include "container.h"
#include "video_output_link.h"
#include "video_player.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace kinu {

// Makes the player the video slider scrubs with. It streams from the network: the slider seeks to arbitrary
// frames right away, so waiting for the media cache's download would only delay the first frame.
using StreamingVideoPlayerFactory = std::function<std::shared_ptr<VideoPlayer>(const QUrl &source)>;

// QtMultimedia players; tests override it with fakes. (Held by pointer: holder states compare by value.)
extern const Provider<std::shared_ptr<const StreamingVideoPlayerFactory>> streamingVideoPlayerFactoryProvider;

// The override that makes the slider's players with `factory`.
Override streamingVideoPlayersFrom(StreamingVideoPlayerFactory factory);

// The video slider's own player, from the moment its component is complete until it goes: unlike the shared,
// cached, looping players of the other videos it is never started; once open it is held paused and shows the
// frame it is seeked to.
// It reports to the confirm view model through its signals; the frames go to the VideoOutput given as
// `videoOutput`. With an empty url nothing is made.
class SliderVideoPlayer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QObject *videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    // Width over height of the picture; 1 until known.
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY aspectRatioChanged)
public:
    explicit SliderVideoPlayer(QObject *parent = nullptr);
    ~SliderVideoPlayer() override;

    const QString &url() const { return m_url; }
    void setUrl(const QString &url);
    QObject *videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QObject *output);
    qreal aspectRatio() const { return m_player ? m_player->aspectRatio() : 1.0; }

    Q_INVOKABLE void seekTo(qint64 positionMs);

    // Tests without a QML engine hand the container over; a QML component finds it through its engine.
    void attach(Container &container);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void urlChanged();
    void videoOutputChanged();
    void aspectRatioChanged();
    // The video is open; the slider may run up to its duration.
    void initialized(qint64 durationMs);
    // The video cannot be played.
    void failed(const QString &message);
    void positionReported(qint64 positionMs);
    // The video's duration became known or changed after it was opened.
    void durationReported(qint64 durationMs);

private:
    void start(Container &container);
    QCoro::Task<> initialize(std::shared_ptr<VideoPlayer> player, std::shared_ptr<bool> alive);
    void connectFrames();
    void disconnectFrames();
    void drop();

    QString m_url;
    bool m_started = false;
    std::shared_ptr<VideoPlayer> m_player;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<QObject> m_videoOutput;
    VideoOutputLink m_frames;
};

} // namespace kinu
