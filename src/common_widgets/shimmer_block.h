#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kinu {

class ShimmerArea;

// One shape of a loading placeholder: a rounded rectangle in plain `color` (white), or, inside a ShimmerArea,
// in the shimmer's moving gradient.
class ShimmerBlock : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool shimmering READ shimmering NOTIFY shimmeringChanged)
public:
    explicit ShimmerBlock(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool shimmering() const { return m_area != nullptr; }

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void radiusChanged();
    void shimmeringChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void componentComplete() override;

private:
    void findArea();
    void setArea(ShimmerArea *area);

    QColor m_color{Qt::white};
    qreal m_radius = 0;
    // Set to null by the area's leaving(), so it never points at an area being destroyed.
    ShimmerArea *m_area = nullptr;
    QMetaObject::Connection m_gradientConnection;
    QMetaObject::Connection m_leavingConnection;
};

} // namespace kinu
