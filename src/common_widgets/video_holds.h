#pragma once

#include "container.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

namespace kinu {

// The videos that must not play: a timed player holds the video of its paused step here, whether or not a screen
// shows it yet. The shared player of a held address (videoPlayerNotifierProvider) starts paused when it becomes
// ready, and pauses or plays as holds come and go, so a hold reaches whatever player shows the video, whenever it
// is made or finishes loading. Holds are counted: two holders of one address each let go of their own.
class VideoHolds : public QObject {
    Q_OBJECT
public:
    void hold(const QString &url);
    void letGo(const QString &url);
    bool isHeld(const QString &url) const { return m_counts.contains(url); }

signals:
    // `url` became held or free.
    void heldChanged(const QString &url, bool held);

private:
    QHash<QString, int> m_counts;
};

inline const Provider<std::shared_ptr<VideoHolds>> videoHoldsProvider("videoHoldsProvider", Lifetime::KeepAlive,
                                                                      [](Ref &) { return std::make_shared<VideoHolds>(); });

} // namespace kinu
