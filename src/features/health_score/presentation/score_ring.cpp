/*
 * Paints a progress ring as two strokes on the same circle, the track first and the arc over it.
 * The setters limit their input, skip values that change nothing, and otherwise signal and request
 * a repaint.
 */
#include "score_ring.h"

#include <QPainter>

#include <algorithm>

namespace kinu {

ScoreRing::ScoreRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ScoreRing::setProgress(qreal progress)
{
    progress = std::clamp<qreal>(progress, 0, 1);
    // qFuzzyCompare is unreliable when one side is zero, so both sides are shifted by 1.
    if (qFuzzyCompare(1 + progress, 1 + m_progress))
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void ScoreRing::setStrokeWidth(qreal width)
{
    width = std::max<qreal>(0, width);
    if (qFuzzyCompare(1 + width, 1 + m_strokeWidth))
        return;
    m_strokeWidth = width;
    emit appearanceChanged();
    update();
}

void ScoreRing::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit appearanceChanged();
    update();
}

void ScoreRing::setTrackColor(const QColor &color)
{
    if (color == m_trackColor)
        return;
    m_trackColor = color;
    emit appearanceChanged();
    update();
}

void ScoreRing::paint(QPainter *painter)
{
    const qreal side = std::min(width(), height());
    if (side <= 0 || m_strokeWidth <= 0)
        return;
    // The pen is centred on the path: inset by half a stroke so the ring's outer edge touches the square.
    const qreal inset = std::min(m_strokeWidth, side) / 2;
    // The largest centred square, less the inset: a 200 by 100 item with stroke 36 gives side 100,
    // inset 18 and a 64 wide square at (68, 18).
    const QRectF square((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - 2 * inset, side - 2 * inset);
    painter->setRenderHint(QPainter::Antialiasing);

    // The stroke is capped at the side, as the inset is, so a very wide pen still stays inside the
    // square.
    QPen pen(m_trackColor, std::min(m_strokeWidth, side), Qt::SolidLine, Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(square);

    if (m_progress <= 0)
        return;
    pen.setColor(m_color);
    painter->setPen(pen);
    // QPainter angles are in sixteenths of a degree, counter-clockwise from three o'clock.
    constexpr int kTop = 90 * 16;
    // A negative span runs clockwise: progress 0.25 gives -1440, a quarter turn from the top to
    // three o'clock.
    painter->drawArc(square, kTop, -qRound(m_progress * 360 * 16));
}

} // namespace kinu
