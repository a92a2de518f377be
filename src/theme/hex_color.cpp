#include "hex_color.h"

namespace kinu {

namespace {

// A host's text as quoted in messages, which end up in logs: at most its first 64 characters.
QString quoted(const QString &text)
{
    constexpr qsizetype shown = 64;
    return text.size() <= shown ? text : text.left(shown) + QStringLiteral("\u2026");
}

} // namespace

ArgbColor HexColor::fromHex(const QString &text)
{
    // Six digits, with or without the '#', get an opaque alpha in front; any other length is read as written.
    QString digits = text.size() == 6 || text.size() == 7 ? QStringLiteral("ff") : QString();
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    digits += hash < 0 ? text : QString(text).remove(hash, 1);

    if (digits.isEmpty())
        throw KinuException(QStringLiteral("\"%1\" is not a hex colour: it has no digits").arg(quoted(text)));
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool isHexDigit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!isHexDigit)
            throw KinuException(QStringLiteral("\"%1\" is not a hex colour: '%2' is not a hexadecimal digit").arg(quoted(text), c));
    }
    // Leading zeros do not count towards the 32 bits.
    qsizetype firstSignificant = 0;
    while (firstSignificant < digits.size() - 1 && digits.at(firstSignificant) == QLatin1Char('0'))
        ++firstSignificant;
    if (digits.size() - firstSignificant > 8)
        throw KinuException(QStringLiteral("\"%1\" is not a hex colour: it spells more than 32 bits").arg(quoted(text)));
    bool ok = false;
    const quint32 argb = digits.mid(firstSignificant).toUInt(&ok, 16);
    if (!ok)
        throw KinuException(QStringLiteral("\"%1\" is not a hex colour").arg(quoted(text)));
    return ArgbColor::fromArgb(argb);
}

} // namespace kinu
