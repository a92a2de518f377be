#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace kinu {

// What keeps a window's screen from being the one a user settles on, so the tour looks at it only once nothing
// on it is still on its way:
// - the window's content not yet at the window's size;
// - a screen of the top page still loading its data (its view model's status), unless the stop means to show it
//   loading (allowLoading);
// - a picture within the window still loading (a picture hides itself while it loads, so hidden ones count);
// - a visible video output without a frame (a video that cannot play is replaced by the empty-video picture, so
//   every output still visible is one a user would see playing);
// - a Loader still loading its page part;
// - an animation, transition or Behavior under way (what runs without end, as a loading shimmer or a spinner,
//   never ends and does not count);
// - a Canvas that has not painted since it was first seen: each is asked to paint once and counts until it has
//   (a Canvas paints only when it is asked to, after its context is made, so one may show nothing at all).
// What is laid out as a frame is prepared (positioners, texts) is not seen here: Tour::waitUntilReady draws a
// frame and asks again.
class ScreenReadiness : public QObject {
    Q_OBJECT
public:
    explicit ScreenReadiness(QQuickWindow &window, QObject *parent = nullptr);

    // What the screen is still waiting for, one line each ("a picture loading: qrc:/..."); empty when ready.
    QStringList pending();
    // This screen's view model is to show its loading state (a stop on a backend that never answers).
    void allowLoading(const QObject *screen) { m_loadingAllowed.insert(screen); }

private slots:
    void canvasPainted();

private:
    void collect(QQuickItem &item, bool shown, QStringList &pending);
    void collectObject(QObject &object, QStringList &pending);
    void watchCanvas(QQuickItem &canvas);

    QPointer<QQuickWindow> m_window;
    QSet<QObject *> m_canvasesSeen;
    QSet<QObject *> m_canvasesPainted;
    QSet<QObject *> m_unfollowed;
    QSet<const QObject *> m_loadingAllowed;
};

} // namespace kinu
