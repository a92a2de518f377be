/*
 * Turns the player state of one URL into a status, an error text and frames for the video output.
 * Once the component is complete, a new URL or a move in or out of the window runs observe(),
 * which replaces the subscription. A delivered state passes through show(), updateStatus() and
 * connectFrames(), in that order. Frames are detached before the player or the output is replaced,
 * because detaching needs the old pair.
 */
#include "cached_video_player_view_model.h"

#include "logging.h"
#include "qml_container.h"
#include "video_player_notifier.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

namespace kinu {

CachedVideoPlayerViewModel::CachedVideoPlayerViewModel(QObject *parent) : QObject(parent) {}

CachedVideoPlayerViewModel::~CachedVideoPlayerViewModel()
{
    // m_subscription is declared before m_player, so by member order alone it would outlive fields
    // that show() writes; ending it here prevents that.
    disconnectFrames();
    m_subscription.reset();
}

void CachedVideoPlayerViewModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    emit urlChanged();
    // Before completion the URL is only stored, and componentComplete() then observes once with
    // the final value.
    if (m_complete)
        observe();
}

void CachedVideoPlayerViewModel::componentComplete()
{
    m_complete = true;
    // With a parent that is no QQuickItem nothing reports the window, so m_inWindow stays true.
    if (auto *item = qobject_cast<QQuickItem *>(parent()))
        connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) { setInWindow(window != nullptr); });
    observe();
}

void CachedVideoPlayerViewModel::setInWindow(bool inWindow)
{
    if (inWindow == m_inWindow)
        return;
    m_inWindow = inWindow;
    observe();
}

QObject *CachedVideoPlayerViewModel::player() const
{
    return m_status == Ready ? m_player.get() : nullptr;
}

void CachedVideoPlayerViewModel::setVideoOutput(QObject *output)
{
    if (m_videoOutput == output)
        return;
    disconnectFrames();
    m_videoOutput = output;
    emit videoOutputChanged();
    connectFrames();
}

void CachedVideoPlayerViewModel::observe()
{
    disconnectFrames();
    m_subscription.reset();
    if (!m_inWindow) {
        // Off screen: the player goes with the last observer, and nothing shows until the item is back.
        show(AsyncValue<std::shared_ptr<VideoPlayer>>::loading());
        return;
    }
    if (m_url.isEmpty()) {
        // No address, no holder and no request: there is simply no video to show.
        show(AsyncValue<std::shared_ptr<VideoPlayer>>::error(std::make_exception_ptr(KinuException(QStringLiteral("No video address")))));
        return;
    }
    try {
        m_subscription = containerOf(this).listen(
            videoPlayerNotifierProvider(m_url), [this](const auto &, const auto &next) { show(next); }, true);
    } catch (...) {
        qCWarning(lcMedia) << "video view without its module:" << describeException(std::current_exception());
        show(AsyncValue<std::shared_ptr<VideoPlayer>>::error(std::current_exception()));
    }
}

void CachedVideoPlayerViewModel::show(const AsyncValue<std::shared_ptr<VideoPlayer>> &state)
{
    // A refreshing state counts as having no player even if it still carries a value, so the view
    // falls back to Loading.
    std::shared_ptr<VideoPlayer> player = state.hasValue() && !state.isRefreshing() ? *state.value() : nullptr;
    if (player != m_player) {
        disconnectFrames();
        QObject::disconnect(m_initializedConnection);
        m_player = std::move(player);
        if (m_player)
            m_initializedConnection = connect(m_player.get(), &VideoPlayer::initializedChanged, this, &CachedVideoPlayerViewModel::updateStatus);
    }
    m_errorMessage = !m_player && state.hasError() && !state.isRefreshing() ? state.errorMessage() : QString();
    updateStatus();
}

void CachedVideoPlayerViewModel::updateStatus()
{
    Status next = Loading;
    if (!m_errorMessage.isEmpty())
        next = Failed;
    else if (m_player && m_player->isInitialized() && !m_player->isReleased())
        next = Ready;
    if (next != m_status) {
        m_status = next;
        emit statusChanged();
    }
    // Needed even when the status is unchanged: show() may have swapped one ready player for
    // another, with the frames detached.
    connectFrames();
}

void CachedVideoPlayerViewModel::connectFrames()
{
    if (m_status == Ready && m_player)
        m_frames.attach(*m_player, m_videoOutput);
}

void CachedVideoPlayerViewModel::disconnectFrames()
{
    m_frames.detach(m_player.get());
}

} // namespace kinu
