#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace kinu {

// The keyboard contract as QML reaches it (`Keyboard`): whether focus rings show, and a session step's
// heading heard again.
// The work is done by the window's `KeyboardContract`.
class KeyboardFocus : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Keyboard)
    QML_SINGLETON
    // A key was pressed since the last tap: focus rings show.
    Q_PROPERTY(bool ringsShown READ ringsShown NOTIFY ringsShownChanged)
public:
    explicit KeyboardFocus(QObject *parent = nullptr);

    bool ringsShown() const;

    // A session's next step: its heading takes focus and is heard, even when it had focus already.
    Q_INVOKABLE void announce(QQuickItem *heading);

    // Tells every instance that the rings' visibility changed.
    static void notifyRingsShown();

signals:
    void ringsShownChanged();
};

} // namespace kinu
