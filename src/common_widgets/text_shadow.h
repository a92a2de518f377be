#pragma once

#include "text_shadow_painter.h"

#include <QFont>
#include <QQuickPaintedItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The soft shadow of a text (TextShadowPainter's), for a Text item's words, font and layout. Place it over the
// text's box grown by `extent` on every side, under the text:
//
//     TextShadow {
//         x: face.x - extent; y: face.y - extent
//         width: face.width + 2 * extent; height: face.height + 2 * extent
//         text: face.text; font: face.font
//         horizontalAlignment: face.horizontalAlignment; wrapMode: face.wrapMode
//         shadow: Theme.textShadow
//     }
//
// A shadow that casts nothing (the theme's when the host hides drop shadows) paints nothing.
class TextShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY looksChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY looksChanged)
    // As a Text's: Text.AlignLeft, AlignHCenter or AlignRight; Text.NoWrap, WordWrap, WrapAnywhere or Wrap.
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY looksChanged)
    Q_PROPERTY(int wrapMode READ wrapMode WRITE setWrapMode NOTIFY looksChanged)
    Q_PROPERTY(QVariantMap shadow READ shadow WRITE setShadow NOTIFY looksChanged)
    Q_PROPERTY(qreal extent READ extent NOTIFY looksChanged)
public:
    explicit TextShadow(QQuickItem *parent = nullptr);

    QString text() const { return m_layout.text; }
    void setText(const QString &text);
    QFont font() const { return m_layout.font; }
    void setFont(const QFont &font);
    int horizontalAlignment() const { return int(m_layout.alignment); }
    void setHorizontalAlignment(int alignment);
    int wrapMode() const { return m_wrapMode; }
    void setWrapMode(int mode);
    QVariantMap shadow() const { return m_shadow; }
    void setShadow(const QVariantMap &shadow);
    qreal extent() const { return ShadowSpec::fromMap(m_shadow).extent(); }

    void paint(QPainter *painter) override;

signals:
    void looksChanged();

private:
    void changed();

    TextLayoutSpec m_layout;
    int m_wrapMode = 0;
    QVariantMap m_shadow;
};

} // namespace kinu
