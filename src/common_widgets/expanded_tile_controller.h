#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// Whether one expandable tile is open. Closed when made. Every change of the state (and every direct write,
// even of the same value) notifies the listeners through openChanged().
class ExpandedTileController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)
public:
    explicit ExpandedTileController(QObject *parent = nullptr) : QObject(parent) {}

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    Q_INVOKABLE void toggle() { setOpen(!m_open); }
    Q_INVOKABLE void collapse() { setOpen(false); }

signals:
    void openChanged();

private:
    bool m_open = false;
};

} // namespace kinu
