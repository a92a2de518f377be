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

// The part of the item's box cut away, by the window or an ancestor that clips, along an axis that no scrolling
// view around it moves: "" when none is. What a view can bring in by scrolling is not cut off.
QString cutOff(const QQuickItem *item, const QRectF &window)
{
    const QRectF full = sceneRect(item);
    QRectF shown = full & window;
    bool scrollsVertically = false;
    bool scrollsHorizontally = false;
    for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor->clip())
            shown &= sceneRect(ancestor);
        if (ancestor->inherits("QQuickFlickable") && ancestor->property("interactive").toBool()) {
            scrollsVertically |= ancestor->property("contentHeight").toReal() > ancestor->height() + kTolerance;
            scrollsHorizontally |= ancestor->property("contentWidth").toReal() > ancestor->width() + kTolerance;
        }
    }
    bool cutAcross = false;
    bool cutDown = false;
    if (!shown.isEmpty()) {
        cutAcross = shown.left() > full.left() + kTolerance || shown.right() < full.right() - kTolerance;
        cutDown = shown.top() > full.top() + kTolerance || shown.bottom() < full.bottom() - kTolerance;
    } else if (full.intersects(window)) {
        // In the window but wholly hidden by a box that clips: fine when the box is folded away (a collapsed
        // header, a countdown giving way to instructions) or a view scrolled past it can bring it back.
        bool folded = false;
        for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
            folded |= ancestor->clip() && (ancestor->width() <= 0 || ancestor->height() <= 0);
        return folded || scrollsVertically || scrollsHorizontally ? QString() : QStringLiteral("hidden by the box it is in");
    } else {
        cutAcross = full.right() <= window.left() || full.left() >= window.right();
        cutDown = full.bottom() <= window.top() || full.top() >= window.bottom();
    }
    if (cutAcross && !scrollsHorizontally)
        return QStringLiteral("cut off at the side, where nothing scrolls sideways");
    if (cutDown && !scrollsVertically)
        return QStringLiteral("cut off at the top or bottom, where nothing scrolls");
    return {};
}

// A Flickable (a ListView, a GridView) the user can move, or null.
const QQuickItem *scroller(const QQuickItem *item)
{
    for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
        if (ancestor->inherits("QQuickFlickable") && ancestor->property("interactive").toBool())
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
        else if (const QString cut = cutOff(item, window); !cut.isEmpty())
            faults << describe(item) + QStringLiteral(": ") + cut;
    }

    const QList<QQuickItem *> controls = accessibleControls(root);
    for (QQuickItem *control : controls)
        if (const QString cut = cutOff(control, window); !cut.isEmpty())
            faults << describe(control) + QStringLiteral(": a control ") + cut;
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
