#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// A full-circle gauge: a track ring with an arc over it from the top, clockwise, covering `progress` (0..1) of
// the circle, both `strokeWidth` wide with flat ends. Painted by our own code so the software and OpenGL scene
// graphs show the same ring; the stroke stays inside the item's square.
class ScoreRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY appearanceChanged)
public:
    explicit ScoreRing(QQuickItem *parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void progressChanged();
    void appearanceChanged();

private:
    qreal m_progress = 0;
    qreal m_strokeWidth = 36;
    QColor m_color = Qt::black;
    QColor m_trackColor = Qt::transparent;
};

} // namespace kinu
