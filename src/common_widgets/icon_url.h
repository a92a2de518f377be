#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// Builds the addresses of tinted icons, so that QML never assembles them by hand:
//     Image { source: IconUrl.tinted("assets/icon_close.svg", Theme.iconsColor) }
class IconUrl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit IconUrl(QObject *parent = nullptr) : QObject(parent) {}

    // "image://icon/<asset path>?color=%23AARRGGBB"; an empty asset path gives an empty address (no image).
    Q_INVOKABLE static QUrl tinted(const QString &assetPath, const QColor &color);
};

} // namespace kinu
