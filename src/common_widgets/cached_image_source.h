#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// Where a CachedImage loads its picture from: the cached-image provider's address for a URL, or nothing at all
// for no URL (so that no request is made).
class CachedImageSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QUrl sourceFor(const QString &url) const;
    // The address of the picture cut to cover a box of this size, its corners rounded by `radius`; nothing for
    // no URL, or while the box has no size yet (so a picture is not asked for twice).
    Q_INVOKABLE QUrl roundedSourceFor(const QString &url, qreal width, qreal height, qreal radius) const;
};

} // namespace kinu
