#pragma once

#include "container.h"
#include "video_output_link.h"
#include "video_player.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kinu {

// What CachedVideoPlayerWidget shows for its URL. It observes the URL's videoPlayerNotifierProvider from the
// moment it is complete until it goes or its item is taken out of the window (a Loader swapping screens takes the
// old one out at once and deletes it later; put back, it observes again), so placing the widget on screen creates
// (and starts) the player, and the last widget leaving releases it at the end of that turn, however long the
// widget itself lingers. The frames go to the VideoOutput given as `videoOutput`.
class CachedVideoPlayerViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY statusChanged)
    // The VideoPlayer (initialized, playing, position, duration, aspectRatio, ...); null unless Ready.
    Q_PROPERTY(QObject *player READ player NOTIFY statusChanged)
    Q_PROPERTY(QObject *videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)

public:
    enum Status { Loading, Failed, Ready };
    Q_ENUM(Status)

    explicit CachedVideoPlayerViewModel(QObject *parent = nullptr);
    ~CachedVideoPlayerViewModel() override;

    const QString &url() const { return m_url; }
    void setUrl(const QString &url);
    Status status() const { return m_status; }
    const QString &errorMessage() const { return m_errorMessage; }
    QObject *player() const;
    QObject *videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QObject *output);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void urlChanged();
    void statusChanged();
    void videoOutputChanged();

private:
    void observe();
    void setInWindow(bool inWindow);
    void show(const AsyncValue<std::shared_ptr<VideoPlayer>> &state);
    void updateStatus();
    void connectFrames();
    void disconnectFrames();

    QString m_url;
    bool m_complete = false;
    bool m_inWindow = true; // until its item says it has left the window
    Subscription m_subscription;
    std::shared_ptr<VideoPlayer> m_player;
    QMetaObject::Connection m_initializedConnection;
    Status m_status = Loading;
    QString m_errorMessage;
    QPointer<QObject> m_videoOutput;
    VideoOutputLink m_frames;
};

} // namespace kinu
