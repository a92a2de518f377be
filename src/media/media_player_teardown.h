#pragma once

#include <QMediaPlayer>
#include <QPointer>

namespace kinu {

// Frees a player's QMediaPlayer: stopping it and dropping its source tears the decoding pipeline down (and closes
// the file or connection) now; the object itself goes on a later turn, as one of its signals may be on the stack.
inline void tearDownMediaPlayer(QPointer<QMediaPlayer> &player, const QObject *owner)
{
    if (!player)
        return;
    player->disconnect(owner);
    player->stop();
    player->setSource(QUrl());
    player->deleteLater();
    player = nullptr;
}

} // namespace kinu
