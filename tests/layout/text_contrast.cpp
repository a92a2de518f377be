#include "layout_faults.h"

#include "text_contrast.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kinu::testing {

namespace {

// The colours a text is drawn in: its own and those its markup gives spans of it.
QList<QColor> textColours(const QQuickItem *text)
{
    QList<QColor> colours{text->property("color").value<QColor>()};
    if (text->property("textFormat").toInt() != 0) { // not Text.PlainText
        static const QRegularExpression spanColour(QStringLiteral("color\\s*=\\s*[\"']?(#[0-9A-Fa-f]{6,8}|[a-z]+)"));
        for (const QRegularExpressionMatch &m : spanColour.globalMatch(text->property("text").toString()))
            if (const QColor c = QColor::fromString(m.captured(1)); c.isValid())
                colours << c;
    }
    return colours;
}

QColor over(const QColor &top, qreal alpha, const QColor &under)
{
    return QColor::fromRgbF(float(top.redF() * alpha + under.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + under.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + under.blueF() * (1 - alpha)));
}

} // namespace

QStringList textContrastFaults(QQuickWindow &window)
{
    const QList<DrawnText> texts = drawnTexts(window.contentItem());
    // What lies under the texts: the window drawn with every text made transparent (which moves nothing, as
    // hiding them would), then given back its opacity.
    QList<std::pair<QQuickItem *, qreal>> hidden;
    for (const DrawnText &text : texts) {
        hidden.append({text.item, text.item->opacity()});
        text.item->setOpacity(0);
    }
    const QImage under = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    for (const auto &[item, opacity] : hidden)
        item->setOpacity(opacity);
    if (under.isNull())
        return {QStringLiteral("the window could not be grabbed")};
    const qreal scale = under.width() / qMax<qreal>(1, window.width());

    QStringList faults;
    for (const DrawnText &text : texts) {
        // A control that is off (a disabled button, the page behind a dialog) is drawn faded on purpose and
        // asks no contrast.
        if (!text.item->isEnabled())
            continue;
        const QRect pixels = QRectF(text.shown.topLeft() * scale, text.shown.size() * scale).toAlignedRect()
                                 & under.rect();
        if (pixels.isEmpty())
            continue;
        const qreal alpha = effectiveOpacity(text.item);
        qreal worst = 1e9;
        for (const QColor &colour : textColours(text.item)) {
            QList<qreal> ratios;
            ratios.reserve(pixels.width() * pixels.height());
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    const QColor background = QColor::fromRgb(under.pixel(x, y));
                    ratios << contrastRatio(over(colour, alpha * colour.alphaF(), background), background);
                }
            // Most of what lies under it: a stray pixel of a neighbour's shadow inside the line's box is no fault.
            const qsizetype at = qsizetype(ratios.size() * kContrastShortfall);
            std::nth_element(ratios.begin(), ratios.begin() + at, ratios.end());
            worst = std::min(worst, ratios[at]);
        }
        if (worst < kMinimumTextContrast)
            faults << describeItem(text.item)
                          + QStringLiteral(": contrast %1 : 1 against what is drawn under it (at least %2 : 1)")
                                .arg(worst, 0, 'f', 2).arg(kMinimumTextContrast);
    }
    return faults;
}

} // namespace kinu::testing
