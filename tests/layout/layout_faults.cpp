#include "layout_faults.h"

#include "unnamed_controls.h"
#include "window_layout.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kinu::testing {

namespace {

// Half a pixel either way is rounding, not a fault.
constexpr qreal kTolerance = 0.5;

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The item's QML type (or C++ class) without the engine's suffix: "CachedVideoPlayerWidget", "QQuickText".
QString typeName(const QQuickItem *item)
{
    static const QRegularExpression engineSuffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    return QString::fromLatin1(item->metaObject()->className()).remove(engineSuffix);
}

} // namespace

QString describeItem(const QQuickItem *item)
{
    QString text = typeName(item);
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

namespace {

QString describe(const QQuickItem *item)
{
    return describeItem(item);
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


// The role QML gave the item; NoRole when it gave none. Its attached object's class is private to Qt Quick, so it
// is recognised by name.
QAccessible::Role declaredRole(const QQuickItem *item)
{
    for (const QObject *child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return QAccessible::Role(child->property("role").toInt());
    return QAccessible::NoRole;
}

// The dialog the item is part of (a DialogLayer's content or an item a screen reader finds as a dialog), or null
// for the page itself.
const QQuickItem *layerOf(const QQuickItem *item)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        const QAccessible::Role role = declaredRole(up);
        if (role == QAccessible::Dialog || role == QAccessible::AlertMessage || up->property("isDialogLayer").toBool())
            return up;
    }
    return nullptr;
}

// The items under `item` in the order the scene graph draws them: children below the parent (negative z) first,
// then the parent, then the others by z, each set in the order of declaration.
void inPaintOrder(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : children)
        if (child->z() < 0)
            inPaintOrder(child, out);
    out << item;
    for (QQuickItem *child : children)
        if (child->z() >= 0)
            inPaintOrder(child, out);
}

// A box painted in one solid colour at full opacity: whatever was drawn before it under its area is hidden.
bool isOpaqueBox(const QQuickItem *item)
{
    return item->inherits("QQuickRectangle") && item->property("color").value<QColor>().alpha() == 255
        && effectiveOpacity(item) >= 0.999;
}

// The words of a text as laid out, without markup.
QString plainWords(const QQuickItem *text)
{
    const QString words = text->property("text").toString();
    return text->property("textFormat").toInt() == 0 ? words : QTextDocumentFragment::fromHtml(words).toPlainText();
}

// A line of a wrapped text that begins inside a word: the text laid out again with the item's font, width and wrap
// mode. Only modes that may break words are looked at (word wrapping never does; a word too long for the line is
// an overflow).
QString brokenWord(const QQuickItem *text)
{
    const int mode = text->property("wrapMode").toInt();
    if (mode != QTextOption::WrapAnywhere && mode != QTextOption::WrapAtWordBoundaryOrAnywhere)
        return {};
    const QString words = plainWords(text);
    const qreal width = text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
    if (words.isEmpty() || width <= 0)
        return {};
    QTextLayout layout(words, text->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapMode(mode));
    layout.setTextOption(option);
    const int maximumLines = text->property("maximumLineCount").toInt();
    layout.beginLayout();
    QString broken;
    for (int lines = 0; broken.isEmpty() && (maximumLines <= 0 || lines < maximumLines); ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const int start = line.textStart();
        if (start > 0 && words.at(start - 1).isLetterOrNumber() && words.at(start).isLetterOrNumber())
            broken = words.mid(start - 1, 2);
    }
    layout.endLayout();
    return broken;
}

// A text a screen reader reads as static text (an InfoText, the face of a ShadowedText): it tells the user
// something, unlike a control's own label.
bool isInformative(const QQuickItem *text)
{
    return declaredRole(text) == QAccessible::StaticText
        || (text->parentItem() && declaredRole(text->parentItem()) == QAccessible::StaticText);
}

// A name that may be cut where the tile it labels has a fixed size.
bool mayElide(const QQuickItem *text)
{
    return typeName(text).startsWith(QLatin1String("TileName"));
}

bool isVideo(const QQuickItem *item)
{
    return typeName(item).startsWith(QLatin1String("CachedVideoPlayerWidget"));
}

} // namespace

qreal effectiveOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (const QQuickItem *up = item; up; up = up->parentItem())
        opacity *= up->opacity();
    return opacity;
}

QList<DrawnText> drawnTexts(QQuickItem *root)
{
    const QRectF window = root->window() ? QRectF(QPointF(), root->window()->size()) : sceneRect(root);
    QList<QQuickItem *> painted;
    inPaintOrder(root, painted);
    QList<DrawnText> texts;
    for (QQuickItem *item : std::as_const(painted)) {
        if (!isText(item) || item->property("text").toString().trimmed().isEmpty())
            continue;
        // The box of the glyphs as laid out and aligned, not the item's own box.
        QRectF shown = item->mapRectToScene(item->boundingRect()) & window;
        for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
            if (ancestor->clip())
                shown &= sceneRect(ancestor);
        if (shown.width() > kTolerance && shown.height() > kTolerance)
            texts.append({item, shown});
    }
    return texts;
}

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
        if (const QString broken = brokenWord(item); !broken.isEmpty())
            faults << describe(item) + QStringLiteral(": a word broken across two lines at \"%1\"").arg(broken);
        if (isInformative(item) && !mayElide(item) && item->property("truncated").toBool())
            faults << describe(item) + QStringLiteral(": an informative text cut short (it wraps to the lines it needs)");
    }

    // Videos on a page (a dialog sizes its video to the dialog).
    pending = {root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        pending << item->childItems();
        if (!isVideo(item) || layerOf(item))
            continue;
        const qreal shown = (sceneRect(item) & window).height();
        if (shown < kMinimumVideoShare * window.height() - kTolerance)
            faults << describe(item) + QStringLiteral(": a video %1 high, under %2 % of the window's height")
                                           .arg(shown).arg(kMinimumVideoShare * 100);
    }

    // Texts drawn over a text of another layer, with nothing opaque between them.
    {
        QList<QQuickItem *> painted;
        inPaintOrder(root, painted);
        const QList<DrawnText> texts = drawnTexts(root);
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                if (layerOf(texts[i].item) == layerOf(texts[j].item))
                    continue;
                const QRectF both = texts[i].shown & texts[j].shown;
                if (both.width() <= kTolerance || both.height() <= kTolerance)
                    continue;
                const qsizetype from = painted.indexOf(texts[i].item);
                const qsizetype to = painted.indexOf(texts[j].item);
                const bool covered = std::any_of(painted.begin() + from + 1, painted.begin() + to, [&](const QQuickItem *box) {
                    return isOpaqueBox(box) && sceneRect(box).contains(both);
                });
                if (!covered)
                    faults << describe(texts[j].item) + QStringLiteral(" drawn over ") + describe(texts[i].item)
                                  + QStringLiteral(" of another layer");
            }
    }

    const bool expanded = WindowLayout::classOf(window.size()) == WindowClass::Expanded;
    if (expanded)
        for (const DrawnText &text : drawnTexts(root))
            if (text.item->isEnabled() && text.shown.width() > WindowLayout::kColumnWidth + kTolerance)
                faults << describe(text.item) + QStringLiteral(": %1 wide, wider than the column (%2)")
                                                    .arg(text.shown.width()).arg(WindowLayout::kColumnWidth);

    const QList<QQuickItem *> controls = accessibleControls(root);
    for (QQuickItem *control : controls) {
        if (const QString cut = cutOff(control, window); !cut.isEmpty())
            faults << describe(control) + QStringLiteral(": a control ") + cut;
        const QRectF shown = shownRect(control);
        if (expanded && !shown.contains(window) && shown.width() > WindowLayout::kColumnWidth + kTolerance)
            faults << describe(control) + QStringLiteral(": a control %1 wide, wider than the column (%2)")
                                              .arg(shown.width()).arg(WindowLayout::kColumnWidth);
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
