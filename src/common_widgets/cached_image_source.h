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
};

} // namespace kinu
