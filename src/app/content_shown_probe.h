#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

namespace kinu {

// Tells when the top page first shows all it is going to show at start: no screen of it still loading its data
// and no picture within the window still loading. Raised once, after the first frame drawn in that state (the
// state is read just before a frame is synchronised with the scene graph, so that frame shows it).
//
// Pictures below the fold do not count, nor do pages under the top one (they are hidden). A picture that failed
// counts as shown: the user sees its error mark.
class ContentShownProbe : public QObject {
    Q_OBJECT
public:
    explicit ContentShownProbe(QQuickWindow &window, QObject *parent = nullptr);

    // Whether the window's content is, right now, in the state described above.
    static bool isSettled(QQuickWindow &window);

signals:
    // The first frame in which no screen of the top page is loading its data (pictures may still be loading).
    void dataShown();
    void contentShown();

private:
    static bool settledBelow(const QQuickItem &item, const QRectF &windowRect);
    static bool screensLoadingBelow(const QQuickItem &item);

    QPointer<QQuickWindow> m_window;
    bool m_settledInFrame = false;
    bool m_done = false;
    bool m_dataInFrame = false;
    bool m_dataShown = false;
};

} // namespace kinu
