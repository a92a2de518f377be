/*
 * Remembers the sink given to the player, so that detaching hands back that same one.
 */
#include "video_output_link.h"

#include "video_player.h"

#include <QVariant>
#include <QVideoSink>

namespace kinu {

void VideoOutputLink::attach(VideoPlayer &player, QObject *videoOutput)
{
    if (m_sink || !videoOutput)
        return;
    auto *sink = videoOutput->property("videoSink").value<QVideoSink *>();
    if (!sink)
        return;
    player.attachVideoSink(sink);
    m_sink = sink;
}

void VideoOutputLink::detach(VideoPlayer *player)
{
    // The QPointer is null once the sink is destroyed, and the player is then not called.
    if (player && m_sink)
        player->detachVideoSink(m_sink);
    m_sink = nullptr;
}

} // namespace kinu
