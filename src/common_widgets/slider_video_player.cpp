#include "slider_video_player.h"

#include "kinu_exception.h"
#include "media_address.h"
#include "qml_container.h"
#include "qt_video_player.h"

#include <QVariant>

namespace kinu {

const Provider<std::shared_ptr<const StreamingVideoPlayerFactory>> streamingVideoPlayerFactoryProvider(
    "streamingVideoPlayerFactoryProvider", Lifetime::KeepAlive, [](Ref &) {
        return std::make_shared<const StreamingVideoPlayerFactory>([](const QUrl &source) -> std::shared_ptr<VideoPlayer> {
            // Muted like every video of the module; the slider's video never plays anyway.
            return makeVideoPlayer<QtVideoPlayer>(source, VideoPlayerOptions{true, false});
        });
    });

Override streamingVideoPlayersFrom(StreamingVideoPlayerFactory factory)
{
    return Override::value<std::shared_ptr<const StreamingVideoPlayerFactory>>(
        streamingVideoPlayerFactoryProvider, std::make_shared<const StreamingVideoPlayerFactory>(std::move(factory)));
}

SliderVideoPlayer::SliderVideoPlayer(QObject *parent) : QObject(parent) {}

SliderVideoPlayer::~SliderVideoPlayer()
{
    // An initialisation still under way resumes inside release(): it must find this object gone already.
    *m_alive = false;
    drop();
}

void SliderVideoPlayer::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    if (m_started) {
        // One player per input: the assessment (and so its video) never changes while the input lives.
        qWarning("SliderVideoPlayer: the url cannot change once the player is made");
        return;
    }
    m_url = url;
    emit urlChanged();
}

void SliderVideoPlayer::setVideoOutput(QObject *output)
{
    if (m_videoOutput == output)
        return;
    disconnectFrames();
    m_videoOutput = output;
    emit videoOutputChanged();
    connectFrames();
}

void SliderVideoPlayer::componentComplete()
{
    try {
        start(containerOf(this));
    } catch (const KinuException &failure) {
        m_started = true;
        emit failed(failure.message());
    }
}

void SliderVideoPlayer::attach(Container &container)
{
    start(container);
}

void SliderVideoPlayer::start(Container &container)
{
    if (m_started)
        return;
    m_started = true;
    if (m_url.isEmpty())
        return; // nothing to play: the input shows the empty video instead
    m_player = (*container.read(streamingVideoPlayerFactoryProvider))(mediaAddress(m_url).value_or(QUrl()));
    connect(m_player.get(), &VideoPlayer::positionChanged, this, [this] { emit positionReported(m_player->position()); });
    connect(m_player.get(), &VideoPlayer::durationChanged, this, [this] { emit durationReported(m_player->duration()); });
    connect(m_player.get(), &VideoPlayer::aspectRatioChanged, this, &SliderVideoPlayer::aspectRatioChanged);
    initialize(m_player, m_alive);
}

QCoro::Task<> SliderVideoPlayer::initialize(std::shared_ptr<VideoPlayer> player, std::shared_ptr<bool> alive)
{
    QString error;
    try {
        co_await player->initialize();
    } catch (const KinuException &failure) {
        error = failure.message();
    } catch (...) {
        error = QStringLiteral("Failed to load video");
    }
    if (!*alive)
        co_return;
    if (!error.isEmpty()) {
        emit failed(error);
        co_return;
    }
    connectFrames();
    // Paused, not stopped: a stopped player decodes nothing, so seeks would never show their frame.
    player->pause();
    emit aspectRatioChanged();
    emit initialized(player->duration());
}

void SliderVideoPlayer::seekTo(qint64 positionMs)
{
    if (m_player)
        m_player->seekTo(positionMs);
}

void SliderVideoPlayer::connectFrames()
{
    if (m_player && m_player->isInitialized())
        m_frames.attach(*m_player, m_videoOutput);
}

void SliderVideoPlayer::disconnectFrames()
{
    m_frames.detach(m_player.get());
}

void SliderVideoPlayer::drop()
{
    if (!m_player)
        return;
    disconnectFrames();
    m_player->disconnect(this);
    m_player->release();
    m_player.reset();
}

} // namespace kinu
