#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// Turns text pieces {text, styled} (the confirm screen's question line) into one paragraph of styled text, so
// that a single Text wraps the whole line while the styled pieces keep their own colour.
//     Text { textFormat: Text.StyledText; text: StyledPieces.markup(viewModel.questionPieces, Theme.assessments) }
class StyledPieces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit StyledPieces(QObject *parent = nullptr) : QObject(parent) {}

    // The pieces in order, markup characters of their texts escaped, the styled ones in `highlight`.
    Q_INVOKABLE static QString markup(const QVariantList &pieces, const QColor &highlight);
};

} // namespace kinu
