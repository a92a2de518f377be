#include "record.h"

namespace kinu {

QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("an object");
    // Undefined is what a lookup of an absent key gives; it leaves the switch and reads "nothing".
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("nothing");
}

QString variantTypeName(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return jsonTypeName(QJsonValue(QJsonValue::Undefined));
    case QMetaType::Nullptr: return jsonTypeName(QJsonValue::Null);
    case QMetaType::Bool: return jsonTypeName(true);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return jsonTypeName(0.0);
    case QMetaType::QString:
    case QMetaType::QChar: return jsonTypeName(QString());
    case QMetaType::QByteArray: return QStringLiteral("bytes");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
    case QMetaType::QJsonArray: return jsonTypeName(QJsonArray());
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QJsonObject: return jsonTypeName(QJsonObject());
    case QMetaType::QJsonValue: return jsonTypeName(value.toJsonValue());
    case QMetaType::QJsonDocument: {
        const QJsonDocument document = value.toJsonDocument();
        if (document.isObject())
            return jsonTypeName(QJsonObject());
        if (document.isArray())
            return jsonTypeName(QJsonArray());
        return jsonTypeName(QJsonValue::Null);
    }
    default: return QStringLiteral("a value of another kind");
    }
}

void DecodeContext::wrongType(const char *expected, const QJsonValue &got) const
{
    fail(QStringLiteral("must be %1, got %2").arg(QLatin1String(expected), jsonTypeName(got)));
}

// 3.0 gives "3.0" and 2.5 gives "2.5". The 1e15 bound keeps the cast to qint64 in range; 1e15
// itself falls through and gives "1e+15".
QString textOf(double value)
{
    // Whole numbers keep one decimal so that 3.0 reads as a real number, as in the records' text form.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value)) + QStringLiteral(".0");
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3".
    return QString::number(value, 'g', 17 - 2);
}

QString textOf(const QDateTime &value)
{
    // "2024-03-01 10:15:00.000Z" for UTC, without the zone letter for local time.
    const QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return value.timeSpec() == Qt::UTC ? text + QLatin1Char('Z') : text;
}

QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("null");
    case QJsonValue::Bool: return textOf(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON does not tell 3 from 3.0, so a whole number is written without a decimal here: "3",
        // where textOf(double) gives "3.0".
        return d == std::trunc(d) && std::abs(d) < 1e15 ? QString::number(static_cast<qint64>(d)) : textOf(d);
    }
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue &item : value.toArray())
            parts << textOf(item);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        QStringList parts;
        const QJsonObject object = value.toObject();
        // QJsonObject iterates in key order, so equal objects give the same text however they were
        // filled.
        for (auto it = object.begin(); it != object.end(); ++it)
            parts << it.key() + QStringLiteral(": ") + textOf(it.value());
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

} // namespace kinu
