#pragma once

#include "heap_trim.h"

#include <QMediaPlayer>
#include <QPointer>

namespace kinu {

// Frees a player's QMediaPlayer: stopping it and dropping its source tears the decoding pipeline down (and closes
// the file or connection) now; the object itself goes on a later turn, as one of its signals may be on the stack.
// What its decoding threads kept of the heap goes back to the system soon after (HeapTrim).
inline void tearDownMediaPlayer(QPointer<QMediaPlayer> &player, const QObject *owner)
{
    if (!player)
        return;
    player->disconnect(owner);
    player->stop();
    player->setSource(QUrl());
    player->deleteLater();
    player = nullptr;
    HeapTrim::afterRelease();
}

} // namespace kinu
