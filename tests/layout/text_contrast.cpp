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

// A probe glyph's pixel differs from the ground by more than this in a channel (of 255): anti-aliased edges that
// are mostly ground are left out.
constexpr int kInkDifference = 96;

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

// A control that is there but "not now" (BUILD SESSION before the answers, a question not yet open) is drawn faded
// as a disabled one is, and likewise asks no contrast; it only keeps its focus.
static bool insideUnavailableControl(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        const QVariant available = at->property("available");
        if (available.isValid() && available.typeId() == QMetaType::Bool && !available.toBool())
            return true;
    }
    return false;
}

QStringList textContrastFaults(QQuickWindow &window)
{
    const QList<DrawnText> texts = drawnTexts(window.contentItem());
    // The software renderer repaints only what changed and can leave pixels of an earlier frame (a tile's shadow
    // from before it unfolded) where nothing marks them dirty; one frame without the content makes the next ones
    // whole, so the pictures show the layout as it is (transparent, not hidden: hiding would unload what loads
    // only while shown).
    const qreal contentOpacity = window.contentItem()->opacity();
    window.contentItem()->setOpacity(0);
    window.grabWindow();
    window.contentItem()->setOpacity(contentOpacity);
    // What lies under the texts: the window drawn with every text made transparent (which moves nothing, as
    // hiding them would), then given back its opacity. A text's own shadow goes with it: the glyphs cover it, and
    // it is drawn to set them off, not to be read against.
    QList<std::pair<QQuickItem *, qreal>> hidden;
    for (const DrawnText &text : texts)
        hidden.append({text.item, text.item->opacity()});
    QList<QQuickItem *> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        pending << item->childItems();
        if (item->inherits("kinu::TextShadow"))
            hidden.append({item, item->opacity()});
    }
    for (const auto &[item, opacity] : hidden)
        item->setOpacity(0);
    const QImage under = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    // Where the glyphs are: the window drawn again with every text in a probe colour at full opacity, compared
    // with the ground. The text's own colour cannot show it, since a text the colour of its ground leaves no trace.
    QList<std::pair<QQuickItem *, QColor>> coloured;
    for (const DrawnText &text : texts) {
        coloured.append({text.item, text.item->property("color").value<QColor>()});
        text.item->setProperty("color", QColor(Qt::magenta));
        text.item->setOpacity(1);
    }
    const QImage probe = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    for (const auto &[item, colour] : coloured)
        item->setProperty("color", colour);
    for (const auto &[item, opacity] : hidden)
        item->setOpacity(opacity);
    if (under.isNull() || probe.size() != under.size())
        return {QStringLiteral("the window could not be grabbed")};
    // KINU_CONTRAST_PICTURES=DIR keeps the two pictures, to see what a text was measured against.
    if (const QString dir = qEnvironmentVariable("KINU_CONTRAST_PICTURES"); !dir.isEmpty()) {
        under.save(dir + QStringLiteral("/ground.png"));
        probe.save(dir + QStringLiteral("/glyphs.png"));
    }
    const qreal scale = under.width() / qMax<qreal>(1, window.width());
    const auto isInk = [&](int x, int y) {
        const QRgb a = under.pixel(x, y);
        const QRgb b = probe.pixel(x, y);
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > kInkDifference;
    };

    QStringList faults;
    for (const DrawnText &text : texts) {
        // A control that is off (a disabled button, the page behind a dialog) is drawn faded on purpose and
        // asks no contrast.
        if (!text.item->isEnabled() || insideUnavailableControl(text.item))
            continue;
        const QRect pixels = QRectF(text.shown.topLeft() * scale, text.shown.size() * scale).toAlignedRect()
                                 & under.rect();
        if (pixels.isEmpty())
            continue;
        const qreal alpha = effectiveOpacity(text.item);
        qreal worst = 1e9;
        QColor worstColour;
        QColor worstGround;
        for (const QColor &colour : textColours(text.item)) {
            QList<std::pair<qreal, QRgb>> ratios;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    if (isInk(x, y)) {
                        const QColor ground = QColor::fromRgb(under.pixel(x, y));
                        ratios.append({contrastRatio(over(colour, alpha * colour.alphaF(), ground), ground), ground.rgb()});
                    }
            if (ratios.isEmpty())
                continue;
            // Under nearly all of its glyphs: a few pixels where a glyph touches a neighbour's edge are no fault.
            const auto at = ratios.begin() + qsizetype(ratios.size() * kContrastShortfall);
            std::nth_element(ratios.begin(), at, ratios.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            if (at->first < worst) {
                worst = at->first;
                worstColour = colour;
                worstGround = QColor::fromRgb(at->second);
            }
        }
        if (worst < kMinimumTextContrast)
            faults << describeItem(text.item)
                          + QStringLiteral(": contrast %1 : 1 (%2 on %3) against what is drawn under it (at least %4 : 1)")
                                .arg(worst, 0, 'f', 2).arg(worstColour.name(), worstGround.name()).arg(kMinimumTextContrast);
    }
    return faults;
}

} // namespace kinu::testing
