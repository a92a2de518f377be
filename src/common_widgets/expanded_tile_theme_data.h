#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The fixed look of an expandable tile: white header and body, grey touch feedback on the header, 24 of padding
// around the header and on the body's left, right and bottom.
class ExpandedTileThemeData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor headerColor READ headerColor CONSTANT)
    Q_PROPERTY(QColor headerSplashColor READ headerSplashColor CONSTANT)
    Q_PROPERTY(qreal headerPadding READ headerPadding CONSTANT)
    Q_PROPERTY(qreal titlePadding READ titlePadding CONSTANT)
    Q_PROPERTY(qreal trailingHorizontalPadding READ trailingHorizontalPadding CONSTANT)
    Q_PROPERTY(QColor contentBackgroundColor READ contentBackgroundColor CONSTANT)
    Q_PROPERTY(qreal contentLeftPadding READ contentLeftPadding CONSTANT)
    Q_PROPERTY(qreal contentRightPadding READ contentRightPadding CONSTANT)
    Q_PROPERTY(qreal contentTopPadding READ contentTopPadding CONSTANT)
    Q_PROPERTY(qreal contentBottomPadding READ contentBottomPadding CONSTANT)
public:
    explicit ExpandedTileThemeData(QObject *parent = nullptr) : QObject(parent) {}

    static QColor headerColor() { return Qt::white; }
    static QColor headerSplashColor() { return QColor::fromRgba(0xFFEEEEEE); }
    static qreal headerPadding() { return 24; }
    static qreal titlePadding() { return 0; }
    static qreal trailingHorizontalPadding() { return 4; }
    static QColor contentBackgroundColor() { return Qt::white; }
    static qreal contentLeftPadding() { return 24; }
    static qreal contentRightPadding() { return 24; }
    static qreal contentTopPadding() { return 0; }
    static qreal contentBottomPadding() { return 24; }
};

} // namespace kinu
