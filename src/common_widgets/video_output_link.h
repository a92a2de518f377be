#pragma once

#include <QPointer>

class QObject;
class QVideoSink;

namespace kinu {

class VideoPlayer;

// Sends one player's frames to the sink of a QML VideoOutput, once, and takes them back. The output's sink is
// looked up when attaching, because QML makes it only when the VideoOutput is complete.
class VideoOutputLink {
public:
    // Attaches the output's sink to `player` unless a sink is attached already; nothing happens while the output
    // has no sink yet.
    void attach(VideoPlayer &player, QObject *videoOutput);
    // Takes the frames back from the attached sink (if `player` is still there to give them).
    void detach(VideoPlayer *player);
    bool isAttached() const { return !m_sink.isNull(); }

private:
    QPointer<QVideoSink> m_sink;
};

} // namespace kinu
