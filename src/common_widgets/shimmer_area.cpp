#include "shimmer_area.h"

namespace kinu {

ShimmerArea::~ShimmerArea()
{
    emit leaving();
}

void ShimmerArea::setBaseColor(const QColor &color)
{
    if (color == m_base)
        return;
    m_base = color;
    emit gradientChanged();
}

void ShimmerArea::setHighlightColor(const QColor &color)
{
    if (color == m_highlight)
        return;
    m_highlight = color;
    emit gradientChanged();
}

void ShimmerArea::setPhase(qreal phase)
{
    if (qFuzzyCompare(phase, m_phase))
        return;
    m_phase = phase;
    emit gradientChanged();
}

QLinearGradient ShimmerArea::gradient() const
{
    const qreal w = width();
    const qreal h = height();
    // From the top-left corner to the middle of the right edge, moved from one width left to one width right.
    const qreal dx = -w + 2 * w * m_phase;
    QLinearGradient g(QPointF(dx, 0), QPointF(dx + w, h / 2));
    g.setColorAt(0.0, m_base);
    g.setColorAt(0.35, m_base);
    g.setColorAt(0.5, m_highlight);
    g.setColorAt(0.65, m_base);
    g.setColorAt(1.0, m_base);
    g.setSpread(QGradient::PadSpread);
    return g;
}

} // namespace kinu
