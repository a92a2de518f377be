#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The area a shimmer sweeps over. It draws nothing itself: every ShimmerBlock inside it paints its own shape
// with the part of the moving gradient that falls on it, so the placeholders shimmer without any mask.
// Shimmer.qml drives `phase` from 0 to 1 over and over.
class ShimmerArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY gradientChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY gradientChanged)
    // Where the highlight is: 0 just left of the area, 1 just past its right edge.
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY gradientChanged)
public:
    explicit ShimmerArea(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
    ~ShimmerArea() override;

    QColor baseColor() const { return m_base; }
    void setBaseColor(const QColor &color);
    QColor highlightColor() const { return m_highlight; }
    void setHighlightColor(const QColor &color);
    qreal phase() const { return m_phase; }
    void setPhase(qreal phase);

    // The gradient in this item's coordinates: a diagonal band of the highlight colour sliding left to right.
    QLinearGradient gradient() const;

signals:
    void gradientChanged();
    // Emitted first thing in the destructor, while this is still a ShimmerArea: the blocks inside forget it then,
    // before QQuickItem's destructor moves them out and they look for an area again. A QPointer to the area is not
    // cleared until QObject's destructor, and reading it in between casts an object that is no ShimmerArea any more.
    void leaving();

private:
    QColor m_base{0xE0, 0xE0, 0xE0};
    QColor m_highlight{0xF5, 0xF5, 0xF5};
    qreal m_phase = 0;
};

} // namespace kinu
