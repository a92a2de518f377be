#include "layout_faults.h"

#include "unnamed_controls.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <cmath>

namespace kinu::testing {

namespace {

// Half a pixel either way is rounding, not a fault.
constexpr qreal kTolerance = 0.5;

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString describe(const QQuickItem *item)
{
    static const QRegularExpression engineSuffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    QString text = QString::fromLatin1(item->metaObject()->className()).remove(engineSuffix);
    if (!item->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(item->objectName());
    const QString words = item->property("text").toString();
    if (!words.isEmpty())
        text += QStringLiteral(" '%1'").arg(words.left(40));
    const QString name = accessibleName(const_cast<QQuickItem *>(item));
    if (!name.isEmpty() && name != words)
        text += QStringLiteral(" [%1]").arg(name.left(40));
    for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
        if (!ancestor->objectName().isEmpty()) {
            text += QStringLiteral(" inside \"%1\"").arg(ancestor->objectName());
            break;
        }
    const QRectF place = sceneRect(item);
    return text + QStringLiteral(" at (%1, %2) %3 x %4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText");
}

// A Flickable (a ListView, a GridView) the user can move, or null.
const QQuickItem *scroller(const QQuickItem *item)
{
    for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
        if (ancestor->inherits("QQuickFlickable") && ancestor->property("interactive").toBool())
            return ancestor;
    return nullptr;
}

// Clipped by an ancestor: the part outside it is not drawn, so it is the clipping box the text must fit.
const QQuickItem *clippingAncestor(const QQuickItem *item)
{
    for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
        if (ancestor->clip())
            return ancestor;
    return nullptr;
}

QString textOverflow(const QQuickItem *text)
{
    if (text->property("text").toString().trimmed().isEmpty())
        return {};
    const bool wraps = text->property("wrapMode").toInt() != 0; // Text.NoWrap
    const bool elides = text->property("elide").toInt() != 3;   // Text.ElideNone
    const qreal contentWidth = text->property("contentWidth").toReal();
    const qreal contentHeight = text->property("contentHeight").toReal();
    if (!elides && contentWidth > text->width() + kTolerance)
        return QStringLiteral("%1 wide in a box %2 wide, %3").arg(contentWidth).arg(text->width())
            .arg(wraps ? QStringLiteral("a word longer than the line") : QStringLiteral("neither wrapping nor eliding"));
    if (!elides && !text->property("truncated").toBool() && contentHeight > text->height() + kTolerance
        && !text->clip())
        return QStringLiteral("%1 high in a box %2 high").arg(contentHeight).arg(text->height());
    return {};
}

// The part of the item the user sees: its box, cut by the boxes of the ancestors that clip.
QRectF shownRect(const QQuickItem *item)
{
    QRectF shown = sceneRect(item);
    for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
        if (ancestor->clip())
            shown &= sceneRect(ancestor);
    return shown;
}

bool insideWindow(const QRectF &rect, const QRectF &window)
{
    return rect.left() >= window.left() - kTolerance && rect.top() >= window.top() - kTolerance
           && rect.right() <= window.right() + kTolerance && rect.bottom() <= window.bottom() + kTolerance;
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up == ancestor)
            return true;
    return false;
}

} // namespace

QStringList layoutFaults(QQuickItem *root)
{
    QStringList faults;
    const QRectF window = root->window() ? QRectF(QPointF(), root->window()->size()) : sceneRect(root);

    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible() || item->opacity() <= 0 || !item->isEnabled())
            continue;
        pending << item->childItems();
        if (!isText(item) || item->property("text").toString().trimmed().isEmpty())
            continue;
        const QString overflow = textOverflow(item);
        if (!overflow.isEmpty())
            faults << describe(item) + QStringLiteral(": overflows its box (") + overflow + QLatin1Char(')');
        else if (!scroller(item) && !clippingAncestor(item) && !insideWindow(shownRect(item), window))
            faults << describe(item) + QStringLiteral(": reaches outside the window");
    }

    const QList<QQuickItem *> controls = accessibleControls(root);
    for (QQuickItem *control : controls) {
        const QRectF shown = shownRect(control);
        if (!scroller(control) && !insideWindow(shown, window))
            faults << describe(control) + QStringLiteral(": a control reaching outside the window, in no scrolling view");
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRectF a = shownRect(controls[i]);
        if (a.isEmpty() || a.contains(window))
            continue;
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRectF b = shownRect(controls[j]);
            if (b.isEmpty() || b.contains(window) || isAncestor(controls[i], controls[j]) || isAncestor(controls[j], controls[i]))
                continue;
            // Content scrolled under a bar that stays put (a back button over a list) comes out from under it by
            // scrolling on.
            if (scroller(controls[i]) != scroller(controls[j]))
                continue;
            const QRectF both = a & b;
            if (both.width() > kTolerance && both.height() > kTolerance)
                faults << describe(controls[i]) + QStringLiteral(" and ") + describe(controls[j]) + QStringLiteral(": overlapping controls");
        }
    }
    return faults;
}

} // namespace kinu::testing
