#include "window_size.h"

#include "kinu_exception.h"

#include <QRegularExpression>

namespace kinu {

namespace {
// Far beyond any screen: a larger number is a typing slip, and a window that big would only exhaust memory.
constexpr int kLargestSide = 10000;
} // namespace

QSize windowSizeFrom(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,6})\\s*[xX]\\s*(\\d{1,6})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        throw KinuException(QStringLiteral("A window size is WIDTHxHEIGHT, such as 390x844, not \"%1\"").arg(text.left(64)));
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() < 1 || size.height() < 1 || size.width() > kLargestSide || size.height() > kLargestSide)
        throw KinuException(QStringLiteral("A window's width and height are from 1 to %1, not %2x%3")
                                .arg(kLargestSide).arg(size.width()).arg(size.height()));
    return size;
}

} // namespace kinu
